// The smallest Qt program that shows a painted window: the yardstick for the game's start-up.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal");
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0, 128, 0));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.resize(640, 440);
  window.show();
  return app.exec();
}
