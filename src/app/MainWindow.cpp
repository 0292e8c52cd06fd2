/*
 * Registers the main window's class and answers its messages: menu commands go to the command
 * functions, mouse and key input to the Game in play, and painting draws the board and the due
 * line. While no unfinished Game is in play, a start button can stand in the middle of the board
 * with the count of due reviews under it. App().startButton and App().dueLine hold these two, and
 * ShowStartButton and RemoveStartButton keep them in step. The line's place is worked out only
 * while the button exists, so the button is created before the line is invalidated and its
 * rectangle is read before the button goes.
 */
#include "app/MainWindow.h"

#include <memory>
#include <string>

#include "app/AboutBox.h"
#include "app/AppContext.h"
#include "app/BestScoresCommand.h"
#include "app/BoardKeys.h"
#include "app/FitCommand.h"
#include "app/GameFlow.h"
#include "app/Instructions.h"
#include "app/MistakeFeedback.h"
#include "app/ProgressCommand.h"
#include "app/ReviewDueCommand.h"
#include "app/TypingCommand.h"
#include "app/SoundOptions.h"
#include "app/WeakSymbolsCommand.h"
#include "app/WritingCommand.h"
#include "app/ZoomOptions.h"
#include "game/Game.h"
#include "platform/Controls.h"
#include "platform/DrawContext.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"
#include "windows/AboutTileSetWin.h"

const char* const kMainWindowClass = "TessoraWndClass";

namespace {
constexpr int32_t kStartButtonWidth = 270;
constexpr plat::WParam kGameMenuPosition = 1;
constexpr int32_t kStartButtonHeight = 30;
const char kStartButtonText[] = "To start a new game click here";
constexpr int32_t kDueLineGap = 10;
constexpr int32_t kDueLineHeight = 24;
constexpr plat::Color kBoardText = 0xFFFFFF;


// Where the due line goes: the board's width, under the start button.
plat::Rect DueLineRect(plat::WindowId window) {
  // Without a live start button there is no due line, and the rectangle is empty.
  if (App().startButton == plat::kNoWindow || !plat::IsWindow(App().startButton)) return plat::Rect{};
  const plat::Rect client = plat::GetClientRect(window);
  // In a client area 400 high the button's top is at (400 - 30) / 2 = 185, so the line starts at
  // 185 + 30 + 10 = 225 and ends at 249.
  const int32_t top = (client.top + client.bottom - kStartButtonHeight) / 2 + kStartButtonHeight + kDueLineGap;
  return plat::Rect{client.left, top, client.right, top + kDueLineHeight};
}

// The About-the-TileSet window for the TileSet in play: its about text, kept back by OK.
void ShowAboutTileSetOf(plat::WindowId window, TileSet* tileSet) {
  if (tileSet == nullptr) {
    ShowAboutTileSet(window, nullptr);
    return;
  }
  AboutTileSetText about;
  // A TileSet without an about text leaves the bytes at their default, and the window still opens
  // with a way to keep a new text.
  if (tileSet->AboutText() != nullptr) about.bytes = tileSet->AboutText();
  about.keep = [tileSet](const char* text) { return tileSet->SetAboutText(text); };
  ShowAboutTileSet(window, &about);
}

// Carries out one command, whether it comes from the menu, from the start button, which has
// kCmdNewGame as its id, or from a posted message such as the offer of a higher level.
void HandleCommand(plat::WindowId window, plat::WParam command) {
  switch (command) {
    case kCmdExit:
      // Exit only posts the close message. MainWindowProc has no case for it, so it goes to the
      // default handler like any other request to close.
      plat::PostMessage(window, plat::kMsgClose, 0, 0);
      break;
    case kCmdNewGame:
    case kCmdNewGameHigherLevel:
      NewGameCommand(window, static_cast<int>(command));
      break;
    case kCmdBestScores:
      ShowBestScores(window);
      break;
    case kCmdWeakSymbols:
      ShowWeakSymbols(window);
      break;
    case kCmdReviewDue:
      ReviewDueCommand(window);
      break;
    case kCmdProgress:
      ShowProgress(window);
      break;
    case kCmdWriteSymbols:
      ShowWriting(window, nullptr);
      break;
    case kCmdTypeAnswers:
      ShowTyping(window, nullptr);
      break;
    case kCmdFitSchedule:
      ShowFitSchedule(window);
      break;
    case kCmdNoSound:
      SetNoSound(window);
      // Each change of sound is remembered at once, after the choice has been updated, so the
      // order of these two calls matters.
      RememberSoundChoice(window);
      break;
    case kCmdClackOnMatch:
    case kCmdPopOnMatch:
    case kCmdSpeakSounds:
      ToggleSoundCommand(window, static_cast<int>(command));
      RememberSoundChoice(window);
      break;
    case kCmdZoomIn:
    case kCmdZoomOut:
    case kCmdActualSize:
      ZoomCommand(window, static_cast<int>(command));
      break;
    case kCmdAbout:
      ShowAboutBox();
      break;
    case kCmdAboutTileSet:
      ShowAboutTileSetOf(window, App().tileSet);
      break;
    case kCmdInstructions:
      ShowInstructions(window);
      break;
    default:
      break;  // other values, notification codes included, are ignored
  }
}
}  // namespace

uint16_t RegisterMainWindowClass() {
  plat::WindowClass wc;
  wc.name = kMainWindowClass;
  // The double click style is what makes the window receive kMsgLButtonDblClk; without it D and
  // the mouse would differ. The two redraw styles repaint the whole window when its size changes,
  // which suits a centred layout.
  wc.style = plat::kClassVRedraw | plat::kClassHRedraw | plat::kClassDoubleClicks;
  wc.proc = &MainWindowProc;
  wc.hasBackground = true;
  wc.background = kBoardGreen;
  wc.icon = LoadMozellIcon();
  wc.menu = &MainMenuTemplate();
  return plat::RegisterWindowClass(wc);
}

// Gives the due line only while its button is alive, so a text left over from a button destroyed
// elsewhere is not drawn. The empty string is static because the function returns a reference.
const std::string& BoardDueLine() {
  static const std::string kNone;
  return App().startButton != plat::kNoWindow && plat::IsWindow(App().startButton) ? App().dueLine : kNone;
}

// Zero or less gives an empty text, which means no line is drawn; 1 gives "1 review due" and 5
// gives "5 reviews due", each followed by the menu path.
std::string DueLineText(int32_t due) {
  if (due <= 0) return std::string();
  return std::to_string(due) + (due == 1 ? " review" : " reviews") + " due: Game \u203A Review Due";
}

void RemoveStartButton() {
  if (App().startButton != plat::kNoWindow && plat::IsWindow(App().startButton)) {
    // The parent and the line's rectangle must be read before the button is destroyed, since both
    // are found through it.
    const plat::WindowId board = plat::GetParent(App().startButton);
    const plat::Rect line = DueLineRect(board);
    plat::DestroyWindow(App().startButton);
    if (!App().dueLine.empty()) plat::InvalidateRect(board, &line, true);
  }
  App().dueLine.clear();
  App().startButton = plat::kNoWindow;
}

// Always starts by removing the old button, so a call after a resize centres a new one and a call
// during an unfinished Game just clears it away. A client area smaller than the button gets
// neither button nor due line.
void ShowStartButton(plat::WindowId window) {
  RemoveStartButton();
  if (App().game != nullptr && !App().game->IsFinished()) return;
  plat::Rect client = plat::GetClientRect(window);
  if (client.Width() < kStartButtonWidth || client.Height() < kStartButtonHeight) return;
  // In a client area of 800 by 400 the button's corner is at x = (800 - 270) / 2 = 265 and y =
  // 185.
  int32_t x = (client.left + client.right - kStartButtonWidth) / 2;
  int32_t y = (client.top + client.bottom - kStartButtonHeight) / 2;
  App().startButton =
      plat::CreateWindow(0, plat::kButtonClass, kStartButtonText, plat::kStyleChild | plat::kStyleVisible, x,
                         y, kStartButtonWidth, kStartButtonHeight, window, kCmdNewGame, nullptr);
  // The count is read afresh from the record each time the button is shown.
  App().dueLine = DueLineText(DueReviewsOfRecord());
  const plat::Rect line = DueLineRect(window);
  plat::InvalidateRect(window, &line, true);
}

plat::Result MainWindowProc(plat::WindowId window, uint32_t message, plat::WParam wParam,
                            plat::LParam lParam) {
  switch (message) {
    case plat::kMsgCreate:
      UpdateWritingCommand(window);
      UpdateTypingCommand(window);
      ShowStartButton(window);
      // Posted rather than called, so the New Game dialog opens only after the handling of
      // kMsgCreate has returned.
      plat::PostMessage(window, plat::kMsgCommand, kCmdNewGame, 0);
      return plat::DefaultHandler(window, message, wParam, lParam);
    case plat::kMsgDestroy:
      SaveChosenZoom(window);
      // Exit and closing the window leave the Game in play: its learning record is written now.
      LeaveUnfinishedGame();
      plat::PostQuit(0);
      return 0;
    case plat::kMsgSize:
      ShowStartButton(window);
      // A resized or maximized window lays the board out again, at a zoom under which it fits.
      FitZoomToGame(window);
      return 0;
    case plat::kMsgTimer:
      if (wParam == kZoomSaveTimer) {
        SaveChosenZoom(window);
      } else if (wParam == kMistakeFlashTimer) {
        EndMistakeFlash();
      } else {
        return plat::DefaultHandler(window, message, wParam, lParam);
      }
      return 0;
    case plat::kMsgPaint: {
      plat::Rect paintRect;
      std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(window, &paintRect);
      // The board stays unpainted while a writing or typing window hides it, as its Tiles could
      // give the answers away.
      if (App().game != nullptr && !WritingHidesBoard() && !TypingHidesBoard()) App().game->Paint(dc.get(), &paintRect);
      if (!BoardDueLine().empty()) {
        plat::Rect line = DueLineRect(window);
        dc->SetTextColor(kBoardText);
        dc->SetBackgroundOpaque(false);
        dc->DrawText(App().dueLine.c_str(), -1, &line, plat::kTextCenter | plat::kTextSingleLine | plat::kTextNoPrefix);
      }
      return 0;
    }
    case plat::kMsgCommand:
      HandleCommand(window, wParam);
      return 0;
    case plat::kMsgInitMenu:
      // The Game menu's count of due pairs; reading the record for it is kept to that menu.
      if (wParam == kGameMenuPosition) {
        RefreshReviewDueItem(window);
        UpdateWritingCommand(window, true);
        UpdateTypingCommand(window, true);
      }
      return 0;
    case plat::kMsgLButtonDown:
      // HandleBoardClick and HandleBoardDoubleClick use the Game without testing for one, so the
      // test has to be made here.
      if (App().game != nullptr) HandleBoardClick(window, MouseX(lParam), MouseY(lParam));
      return 0;
    case plat::kMsgLButtonDblClk:
      if (App().game != nullptr) HandleBoardDoubleClick(window, MouseX(lParam), MouseY(lParam));
      return 0;
    case plat::kMsgRButtonDown:
      if (App().game != nullptr) App().game->RightClick(MouseX(lParam), MouseY(lParam));
      return 0;
    case plat::kMsgKeyDown:
      // No test for a Game is needed here, because HandleBoardKey makes its own.
      HandleBoardKey(window, wParam, lParam);
      return 0;
    default:
      return plat::DefaultHandler(window, message, wParam, lParam);
  }
}
