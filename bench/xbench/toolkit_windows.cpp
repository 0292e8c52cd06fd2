// The toolkit's yardstick for the end-to-end benchmark of the windows (bench/xbench.sh): a Qt program
// with the game's menu keys whose windows draw the same cells as the game's, with the toolkit's own
// widgets and painter, from the same kanji list (bench/kanji-tilesets.sh's kanji-2136.txt):
// - Your Progress: a 640 x 480 dialog of one 8-pixel tile a kanji at a pitch of 10 (tint, shadow, the
//   kanji drawn small), in the lines the game shows at once, a heading, two lines of counts, a plot of
//   30 bars with a line, and an OK button;
// - Your Weak Symbols: a dialog of rows of a kanji, its keyword and the kanji it was confused with;
// - Write the Symbols: a dialog with a white writing box framed in grey and the keyword, in which the
//   pen writes (a round 4-pixel pen, each segment repainted as it comes);
// - Review Due: the main window's board dealt anew with 30 tiles of kanji.
//   xbench_toolkit KANJI_LIST
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace {

QStringList kanji;

const QColor kTints[] = {QColor(236, 236, 236), QColor(255, 168, 168), QColor(255, 212, 140),
                         QColor(246, 240, 140), QColor(150, 218, 150)};

class ProgressCells : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::black);
    p.drawText(QRect(8, 8, width() - 16, 18), Qt::AlignVCenter, "Your progress with TileSet \"kanji-2136\"");
    QFont small = font();
    small.setPixelSize(6);
    p.setFont(small);
    const int pitch = 10, columns = (width() - 16 - 18) / pitch, top = 34, lines = (height() - 34 - 200) / pitch;
    for (int i = 0; i < kanji.size() && i / columns < lines; ++i) {
      const QRect r(8 + (i % columns) * pitch, top + (i / columns) * pitch, 8, 8);
      p.fillRect(r, kTints[i % 5]);
      p.setPen(QColor(129, 129, 129));
      p.drawLine(r.right(), r.top(), r.right(), r.bottom());
      p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, kanji[i]);
    }
    p.setFont(font());
    const int countsTop = height() - 200;
    p.drawText(QRect(8, countsTop, width() - 16, 18), Qt::AlignVCenter, "1000 new  800 learning  336 learned");
    p.drawText(QRect(8, countsTop + 18, width() - 16, 18), Qt::AlignVCenter, "Due today: 712, tomorrow: 40");
    const QRect plot(8, countsTop + 44, width() - 16, 104);
    p.fillRect(plot, QColor(129, 129, 129));
    p.fillRect(plot.adjusted(1, 1, -1, -1), Qt::white);
    QPolygon line;
    for (int d = 0; d < 30; ++d) {
      const int x = plot.left() + 1 + d * (plot.width() - 2) / 30;
      p.fillRect(QRect(x + 1, plot.bottom() - 40, (plot.width() - 2) / 30 - 2, 40), QColor(80, 120, 210));
      line << QPoint(x + 8, plot.bottom() - d * 3);
    }
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawPolyline(line);
    p.setPen(Qt::black);
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), 18), Qt::AlignVCenter, "30 days ago");
  }
};

class WeakRows : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QFont big = font();
    big.setPixelSize(30);
    for (int row = 0; row < 10 && row * 6 + 5 < kanji.size(); ++row) {
      const int y = 40 + row * 40;
      p.fillRect(QRect(8, y, 36, 36), Qt::white);
      p.setFont(big);
      p.drawText(QRect(8, y, 36, 36), Qt::AlignCenter, kanji[row * 6 + 5]);
      p.drawText(QRect(300, y, 36, 36), Qt::AlignCenter, kanji[row * 6 + 4]);
      p.setFont(font());
      p.drawText(QRect(52, y, 240, 36), Qt::AlignVCenter, "missed 1 of 3, most often confused with");
    }
  }
};

class WritingBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The pen: each move while the button is held draws its segment, and only that part is repainted.
  void mousePressEvent(QMouseEvent* e) override { ink_ = {e->position().toPoint()}; }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || ink_.isEmpty()) return;
    const QPoint from = ink_.back(), to = e->position().toPoint();
    ink_ << to;
    update(QRect(from, to).normalized().adjusted(-3, -3, 3, 3));
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawText(QRect(10, 10, width() - 20, 20), Qt::AlignCenter, "Write the kanji for \"one\"");
    const QRect box(20, 40, 300, 300);
    p.fillRect(box.adjusted(-1, -1, 1, 1), QColor(128, 128, 128));
    p.fillRect(box, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (ink_.size() > 1) p.drawPolyline(ink_);
  }

 private:
  QPolygon ink_;
};

// Type the Answers: a kanji drawn large in a white box, over a line of text to type into.
class AnswerBox : public QWidget {
 public:
  explicit AnswerBox(QWidget* parent = nullptr) : QWidget(parent) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(10, 340, 320, 30);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect box(10, 10, 320, 320);
    p.fillRect(box.adjusted(-1, -1, 1, 1), QColor(128, 128, 128));
    p.fillRect(box, Qt::white);
    QFont big = font();
    big.setPixelSize(240);
    p.setFont(big);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, kanji.isEmpty() ? QString("?") : kanji[0]);
    p.setFont(font());
    p.drawText(QRect(10, 376, 320, 20), Qt::AlignLeft, "Type the answer, then press Return.");
  }
};

class Board : public QWidget {
 public:
  using QWidget::QWidget;
  int deal = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 128, 0));
    if (deal == 0) return;
    QFont big = font();
    big.setPixelSize(48);
    p.setFont(big);
    for (int i = 0; i < 30 && i < kanji.size(); ++i) {
      const QRect r(4 + (i % 6) * 130, 4 + (i / 6) * 110, 120, 100);
      p.fillRect(r, Qt::white);
      p.setPen(QColor(129, 129, 129));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, kanji[(i * 7 + deal) % kanji.size()]);
    }
  }
};

QDialog* Dialog(QWidget* owner, const QString& title, QWidget* content, QSize size) {
  auto* dialog = new QDialog(owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 8);
  content->setParent(dialog);
  layout->addWidget(content, 1);
  auto* ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  dialog->resize(size);
  return dialog;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1) {
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (file.open(QIODevice::ReadOnly)) {
      QTextStream in(&file);
      while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty()) kanji << line.section('\t', 0, 0);
      }
    }
  }
  QMainWindow window;
  window.setWindowTitle("Minimal");
  auto* board = new Board;
  window.setCentralWidget(board);
  QMenu* game = window.menuBar()->addMenu("&Game");
  game->addAction("Your &Weak Symbols...", [&] {
    Dialog(&window, "Your Weak Symbols", new WeakRows, QSize(420, 470))->show();
  });
  game->addAction("Review &Due...", [&] {
    ++board->deal;
    board->update();
  });
  game->addAction("Your &Progress...", [&] {
    auto* cells = new ProgressCells;
    QDialog* dialog = Dialog(&window, "Your Progress", cells, QSize(640, 480));
    auto* bar = new QScrollBar(Qt::Vertical, cells);
    bar->setGeometry(640 - 8 - 16, 34, 16, 480 - 34 - 230);
    dialog->show();
  });
  game->addAction("W&rite the Symbols...", [&] {
    Dialog(&window, "Write the Symbols -- one", new WritingBox, QSize(340, 420))->show();
  });
  game->addAction("&Type the Answers...", [&] {
    Dialog(&window, "Type the Answers", new AnswerBox, QSize(340, 460))->show();
  });
  window.resize(800, 600);
  window.show();
  return app.exec();
}
