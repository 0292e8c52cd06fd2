// The smallest Qt programs that show a painted window: the yardsticks for the game's start-up. By
// default a main window with a menu bar, as the game's; with "bare", a plain widget. Both open at the
// size the game's main window takes when the platform places it (800 by 600), so that the yardstick
// paints, and keeps a backing store for, as many pixels as the game's main window.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QWidget>
#include <cstring>

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  QApplication app(argc, argv);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0, 128, 0));
  if (bare) {
    QWidget window;
    window.setWindowTitle("Minimal");
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(kWidth, kHeight);
    window.show();
    return app.exec();
  }
  QMainWindow window;
  window.setWindowTitle("Minimal");
  window.menuBar()->addMenu("&Game")->addAction("&New Game");
  window.menuBar()->addMenu("&Help")->addAction("&About");
  auto* board = new QWidget;
  board->setPalette(palette);
  board->setAutoFillBackground(true);
  window.setCentralWidget(board);
  window.resize(kWidth, kHeight);
  window.show();
  return app.exec();
}
