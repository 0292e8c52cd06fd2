/*
 * Finds or creates the player's record, opens a pop-up with that level's scores and then reacts to
 * its messages. ShowScores makes the object, Build makes the window with its button and text box,
 * and HandleMessage takes over from there. The scores are formatted once into text_, which is both
 * the box's first content and what is put back later. Focus events of the box feed the shared
 * caret history, which decides between restoring the scores and running the hidden text.
 */
#include "scores/ScoresWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreTable.h"
#include "scores/ScoresWindowAnimation.h"
#include "base/Utilities.h"

namespace {

constexpr int32_t kMaxWidth = 640;
constexpr int32_t kMaxHeight = 480;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;

}  // namespace

int ShowScores(plat::WindowId owner, ScoreTable* table, const char* playerName, int32_t level,
               const char* tileSetName) {
  if (table == nullptr) {
    plat::ShowMessageBox(owner, "There's no current TileSet for which to show scores.", "Sorry",
                         plat::kBoxTaskModal);
    return kShowScoresOk;
  }
  const char* name = playerName != nullptr ? playerName : "";
  // This runs before any window exists, so a newly added player stays in the table even when the
  // window then fails to open.
  PlayerScores* player = table->FindOrAddPlayer(name);
  if (player == nullptr) {
    plat::ShowMessageBox(owner, "Out of memory?  Well, you could always buy more RAM.",
                         "Sorry, this is an error message", plat::kBoxTaskModal);
    return kShowScoresOk;
  }
  auto* window = new (std::nothrow) ScoresWindow(owner, player);
  if (window == nullptr) return kShowScoresNoMemory;
  // Once its window exists the window owns the object; one that never got a window is released here.
  if (!window->Build(name, level, tileSetName)) delete window;
  return kShowScoresOk;
}

ScoresWindow::ScoresWindow(plat::WindowId owner, PlayerScores* player) : owner_(owner), player_(player) {}

ScoresWindow::~ScoresWindow() {
  // However the window goes, the owner must not stay disabled.
  EnableOwner();
}

uint32_t ScoresWindow::WindowStyle() const {
  return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption;
}

uint32_t ScoresWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

bool ScoresWindow::Build(const char* playerName, int32_t level, const char* tileSetName) {
  LevelScores* scores = player_->LevelFor(level);
  if (scores == nullptr) {
    plat::ShowMessageBox(plat::kNoWindow, "Please exit program and restart computer.", nullptr, plat::kBoxOk);
    return false;
  }

  const plat::Size full = plat::FullScreenClientSize();
  // The window is capped, not scaled: a 1920 x 1080 screen gives 640 x 480, a 600 x 400 one gives
  // 600 x 400.
  const plat::Rect rect{0, 0, std::min(full.width, kMaxWidth), std::min(full.height, kMaxHeight)};
  if (Create(owner_, rect) != 0 || !plat::IsWindow(Window())) return false;
  const plat::WindowId window = Window();
  plat::SetWindowText(window, "Your Scores");

  const plat::Rect client = plat::GetClientRect(window);
  const int32_t width = client.right - client.left;
  const int32_t height = client.bottom - client.top;
  okButton_ =
      plat::CreateWindow(0, plat::kButtonClass, "OK", kVisibleChild | plat::kButtonPush, (width - 80) / 2,
                         client.bottom - 28, 80, 22, window, kScoresOkButton, nullptr);
  // The window exists by now and owns the object, so a missing control closes it by a posted
  // message. Returning false here would make ShowScores delete the object under a live window.
  if (okButton_ == plat::kNoWindow) plat::PostMessage(window, plat::kMsgClose, 0, 0);
  plat::SetFocus(okButton_);

  BuildScoresText(text_, sizeof text_, playerName, level, tileSetName, scores);

  font_.face = "Courier New";
  // One twentieth of the box's height: a client height of 440 leaves a box of 400 and a font
  // height of 20. A very small client area gives 0 or less, and the font is then not set.
  font_.height = (height - 40) / 20;
  font_.weight = 400;
  font_.fixedPitch = true;

  // Not read-only: the box shows its colours and the program puts the text back whenever it changes.
  textBox_ = plat::CreateWindow(
      plat::kExStyleClientEdge, plat::kEditClass, text_,
      kVisibleChild | plat::kEditMultiLine | plat::kEditAutoVScroll | plat::kEditWantReturn, client.left + 6,
      client.top + 6, width - 12, height - 40, window, kScoresTextBox, nullptr);
  if (textBox_ == plat::kNoWindow) {
    plat::PostMessage(window, plat::kMsgClose, 0, 0);
  } else if (font_.height > 0) {
    plat::SetControlFont(textBox_, font_, true);
  }

  DisableOwner(owner_, window);
  return true;
}

plat::Result ScoresWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                         plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
    case plat::kMsgCtlColorEdit: {
      auto* colors = reinterpret_cast<plat::ControlColors*>(wParam);
      if (colors == nullptr) return 0;
      colors->text = plat::Rgb(0, 255, 0);
      colors->background = plat::Rgb(0, 0, 0);
      return 1;
    }
    case plat::kMsgCommand: {
      if (player_ == nullptr || Window() == plat::kNoWindow) return 0;
      // The control number is in the low 16 bits and the notification in the next 16: 0x0100008C
      // splits into id 140 and code 256.
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
      if (id == kScoresOkButton) {
        EnableOwner();
        plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
        return 0;
      }
      if (id == kScoresTextBox) {
        if (code == plat::kEditUpdate) {
          plat::SetWindowText(textBox_, text_);
        } else if (code == plat::kEditSetFocus) {
          OnTextBoxFocus();
          // Handing the focus back makes the next click into the box a new focus event; without it
          // the caret history would get no further positions.
          plat::SetFocus(okButton_);
        }
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}

void ScoresWindow::OnTextBoxFocus() {
  plat::Point caret;
  // An x of 900 is far beyond the left margin, so a failed caret query is recorded as -1 and
  // breaks any series under way.
  if (!plat::EditGetCaretPos(textBox_, &caret)) caret = {900, 900};
  if (!ScoresCaretHistory().Push(caret.x, caret.y)) {
    // This also ends a hidden text shown earlier: the next focus event that completes no series
    // brings the scores back.
    plat::SetWindowText(textBox_, text_);
    return;
  }
  ShowHiddenText();
}

void ScoresWindow::ShowHiddenText() {
  unsigned char* sound = HiddenSoundName();
  UnscrambleText(sound);
  plat::PlaySoundAsync(reinterpret_cast<const char*>(sound));
  // The length is measured on the clear text, and the extra byte covers its terminator, which must
  // be scrambled too for the next UnscrambleText to find its end.
  ScrambleText(sound, std::strlen(reinterpret_cast<const char*>(sound)) + 1);

  // A seed divisible by 9 (18, say) or a held Shift key picks shrinking and growing. The choice is
  // kept so that both halves of the animation match.
  const bool slide = FreshSeed() % 9 != 0 && !plat::IsKeyDown(plat::kKeyShift);
  if (slide) {
    SlideTextOut(textBox_);
  } else {
    ShrinkText(textBox_);
  }

  char hidden[kHiddenTextSize];
  if (BuildHiddenText(hidden, sizeof hidden) < kHiddenTextSize - 1) {
    plat::SetWindowText(textBox_, hidden);
  } else {
    plat::ShowMessageBox(plat::kNoWindow, "", nullptr, plat::kBoxOk);
  }

  if (slide) {
    SlideTextIn(textBox_);
  } else {
    GrowText(textBox_);
  }
  ScoresCaretHistory().ForgetRecent();
}
