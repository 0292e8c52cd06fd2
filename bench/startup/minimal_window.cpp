// The smallest Qt programs that show a painted window: the yardsticks for the game's start-up. By
// default a main window with a menu bar, as the game's; with "bare", a plain widget. Both open at the
// size the game's main window takes when the platform places it (800 by 600), so that the yardstick
// paints, and keeps a backing store for, as many pixels as the game's main window. With "dialog", the
// main window and, shown at once beside it, a dialog titled "Game Start" with the toolkit's own widgets
// for the New Game dialog's controls, at the size and places the game gives them: what the toolkit
// alone spends on the two windows that the game shows at start-up, with the dialog's level sample (the
// game's first TileSet at level 3: a hiragana drawn in two strokes above its romanization in bold),
// drawn in the dialog's first frame as a widget of the toolkit draws itself.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Dialog units of the game's template in pixels, with the dialog base units of the default dialog font
// here (7 by 14).
QRect Units(int x, int y, int cx, int cy) {
  const auto h = [](int v) { return (v * 7 + 2) / 4; };
  const auto v = [](int u) { return (u * 14 + 4) / 8; };
  return QRect(h(x), v(y), h(x + cx) - h(x), v(y + cy) - v(y));
}

// The level sample: the stroke face unscaled, centred across the upper half (its 64 pixels start at the
// top where the half is lower), the text face centred in the lower half.
class LevelSample : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    struct Stroke {
      QPoint start;
      std::initializer_list<QPoint> steps;
    };
    static const Stroke strokes[] = {
        {{25, 9}, {{4, 1}, {3, 1}, {3, 0}, {1, 1}, {-1, 1}, {-3, 1}}},
        {{19, 25},
         {{2, 1}, {1, 0}, {2, 0}, {3, -1}, {2, -2}, {3, -1}, {3, 0}, {2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4},
          {-1, 7}, {-2, 6}, {-5, 6}, {-6, 5}}},
    };
    QPainter painter(this);
    const QRect upper(0, 0, width(), height() / 2);
    const QRect lower(0, height() / 2, width(), height() - height() / 2);
    const QPoint origin(upper.left() + (upper.width() - 64) / 2,
                        upper.height() > 64 ? upper.top() + (upper.height() - 64) / 2 : upper.top());
    for (const Stroke& stroke : strokes) {
      QPoint at = origin + stroke.start;
      for (const QPoint& step : stroke.steps) {
        painter.drawLine(at, at + step);
        at += step;
      }
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(lower, Qt::AlignCenter, "u");
  }
};

template <typename W>
W* Place(W* widget, int x, int y, int cx, int cy) {
  widget->setGeometry(Units(x, y, cx, cy));
  return widget;
}

void BuildDialog(QDialog& d) {
  d.setWindowTitle("Game Start");
  // At the top left of the screen, as the game's template places its dialog.
  d.setGeometry(Units(0, 0, 281, 300));
  QListWidget* list = Place(new QListWidget(&d), 13, 81, 115, 116);
  for (const char* name :
       {"Greek", "HiraDemo", "Hiragana", "HiraganaYoon", "KanaPairs", "Katakana", "KatakanaYoon", "LookAlikes"})
    list->addItem(name);
  list->setCurrentRow(1);
  Place(new QGroupBox("Level", &d), 143, 44, 131, 159);
  Place(new QGroupBox("TileSet", &d), 7, 33, 128, 170);
  QSlider* slider = Place(new QSlider(Qt::Horizontal, &d), 161, 57, 89, 21);
  slider->setRange(1, 15);
  slider->setValue(3);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  Place(new QLabel("1", &d), 151, 60, 10, 8)->setAlignment(Qt::AlignRight);
  Place(new QLabel("15", &d), 252, 60, 20, 8);
  Place(new QLabel("level currently selected", &d), 149, 111, 120, 9);
  Place(new QLabel("includes up to:", &d), 149, 120, 120, 9);
  Place(new QScrollBar(Qt::Vertical, &d), 225, 82, 9, 16);
  Place(new QLineEdit("3", &d), 185, 82, 40, 16);
  Place(new QGroupBox("Your Name", &d), 224, 7, 50, 31);
  Place(new QLineEdit(&d), 231, 18, 34, 14);
  Place(new QPushButton("START GAME", &d), 7, 7, 115, 21)->setDefault(true);
  Place(new QPushButton("Cancel", &d), 131, 7, 77, 21);
  Place(new QLineEdit("HiraDemo", &d), 13, 52, 115, 15)->setReadOnly(true);
  Place(new QLabel("Selected TileSet:", &d), 43, 44, 75, 8);
  Place(new QLabel("To select a TileSet, click on it:", &d), 14, 72, 115, 9);
  // TESSORA_BENCH_LATE_SAMPLE=1 shows the sample a second late: a probe must count the window then.
  QWidget* sample = Place(new LevelSample(&d), 148, 136, 122, 64);
  if (std::getenv("TESSORA_BENCH_LATE_SAMPLE") != nullptr) {
    sample->hide();
    QTimer::singleShot(1000, sample, [sample] { sample->show(); });
  }
  Place(new QGroupBox("About the Selected TileSet", &d), 7, 210, 267, 84);
  QPlainTextEdit* about = Place(new QPlainTextEdit(&d), 14, 222, 253, 66);
  about->setReadOnly(true);
  about->setLineWrapMode(QPlainTextEdit::NoWrap);
  about->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  about->setPlainText(
      "HiraDemo: the first 15 hiragana, a i u e o, ka ki ku ke\nko, sa shi su se so, in order, each drawn "
      "stroke by\nstroke and matched with its romanization.\n\nClick a tile to hear it spoken; double-click "
      "a hiragana to\nsee its strokes drawn in writing order.\n\nA few more lines of text.");
}
}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  const bool dialog = argc > 1 && std::strcmp(argv[1], "dialog") == 0;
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
  if (dialog) {
    QDialog startDialog;
    BuildDialog(startDialog);
    startDialog.show();
    return app.exec();
  }
  return app.exec();
}
