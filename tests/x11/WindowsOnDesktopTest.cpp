// The program's windows under a window manager, seen from outside: where they are with their frames,
// which window holds which, what their frames offer; then one short Game played to its end.

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"

namespace {

bool Has(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

using WindowsOnDesktop = TessoraOnDesktop;

TEST_F(WindowsOnDesktop, EveryWindowWhereItBelongsAndHeldByItsOwner) {
  StartTessora();
  const std::string dialog = X().WaitForWindow("^Game Start$", 30000);
  ASSERT_FALSE(dialog.empty());
  const std::string start = X().WaitForWindow("^Tessora$", 5000);
  ASSERT_FALSE(start.empty()) << "the main window";

  // The dialog at (0, 0) means its frame's corner there: the title bar is on the screen.
  ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(dialog).known; }, 5000))
      << "the dialog was never framed";
  const XFrameExtents frame = X().FrameExtents(dialog);
  EXPECT_GT(frame.top, 0) << "openbox gives the dialog a title bar";
  const XRect dialogOuter = X().OuterRect(dialog);
  EXPECT_EQ(dialogOuter.x, 0);
  EXPECT_EQ(dialogOuter.y, 0);
  EXPECT_EQ(X().ClientRect(dialog).y, frame.top);
  EXPECT_TRUE(Has(X().WindowTypes(dialog), "_NET_WM_WINDOW_TYPE_DIALOG"));
  const std::vector<std::string> dialogActions = X().AllowedActions(dialog);
  EXPECT_FALSE(Has(dialogActions, "_NET_WM_ACTION_RESIZE")) << "a fixed-size dialog";
  EXPECT_FALSE(Has(dialogActions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
  EXPECT_TRUE(Has(dialogActions, "_NET_WM_ACTION_CLOSE"));
  // The buttons the styles ask for: the dialog has a system menu (close) and no minimise or
  // maximise box; the main window has all three. (openbox shows its own choice of buttons.)
  EXPECT_EQ(
      X().MotifFunctions(dialog) & (XServer::kMotifClose | XServer::kMotifMinimize | XServer::kMotifMaximize),
      XServer::kMotifClose);

  // The main window: inside the screen, a normal resizable window.
  const XRect mainOuter = X().OuterRect(start);
  EXPECT_GE(mainOuter.x, 0);
  EXPECT_GE(mainOuter.y, 0);
  EXPECT_LE(mainOuter.Right(), X().Settings().width);
  EXPECT_LE(mainOuter.Bottom(), X().Settings().height);
  EXPECT_TRUE(Has(X().WindowTypes(start), "_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_TRUE(Has(X().AllowedActions(start), "_NET_WM_ACTION_RESIZE"));
  const unsigned buttons = XServer::kMotifClose | XServer::kMotifMinimize | XServer::kMotifMaximize;
  EXPECT_EQ(X().MotifFunctions(start) & buttons, buttons);

  ASSERT_TRUE(X().PressKeys(dialog, "Return"));
  const std::string main = X().WaitForWindow("^Tessora -- ", 10000);
  ASSERT_EQ(main, start);

  // About the TileSet: 640 x 480 outside, at the corner, transient for the main window, which it disables.
  ASSERT_TRUE(X().PressKeys(main, "alt+h Down Return"));
  const std::string about = X().WaitForWindow("^About the TileSet$", 10000);
  ASSERT_FALSE(about.empty());
  ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(about).known; }, 5000));
  const XRect aboutOuter = X().OuterRect(about);
  EXPECT_EQ(aboutOuter.x, 0);
  EXPECT_EQ(aboutOuter.y, 0);
  EXPECT_EQ(aboutOuter.width, 640);
  EXPECT_EQ(aboutOuter.height, 480);
  EXPECT_EQ(X().TransientFor(about), main);
  EXPECT_TRUE(Has(X().WindowTypes(about), "_NET_WM_WINDOW_TYPE_DIALOG"));
  EXPECT_FALSE(Has(X().AllowedActions(about), "_NET_WM_ACTION_RESIZE"));
  EXPECT_EQ(X().MotifFunctions(about) & buttons, 0u) << "a caption without system menu has no buttons";

  // A click on the disabled main window (where the About window does not cover it) brings the
  // About window back to the front.
  ASSERT_TRUE(X().Focus(about));
  X().Click(mainOuter.Right() - 30, mainOuter.Bottom() - 60);
  EXPECT_TRUE(WaitUntil([&] { return X().ActiveWindow() == about; }, 3000));
  EXPECT_TRUE(X().IsMapped(about));

  // Its Cancel button closes it.
  const XRect aboutClient = X().ClientRect(about);
  X().Click(aboutClient.x + (aboutClient.width - 50) / 2 + 56 + 40,
            aboutClient.y + aboutClient.height - 28 + 11);
  EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^About the TileSet$").empty(); }, 5000));

  // Your Scores takes the same place and outer size, held by the main window; Space presses its OK.
  ASSERT_TRUE(X().PressKeys(main, "alt+g Down Return"));
  const std::string scores = X().WaitForWindow("^Your Scores$", 10000);
  ASSERT_FALSE(scores.empty());
  ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(scores).known; }, 5000));
  const XRect scoresOuter = X().OuterRect(scores);
  EXPECT_EQ(scoresOuter.x, 0);
  EXPECT_EQ(scoresOuter.y, 0);
  EXPECT_EQ(scoresOuter.width, 640);
  EXPECT_EQ(scoresOuter.height, 480);
  EXPECT_EQ(X().TransientFor(scores), main);
  EXPECT_EQ(X().MotifFunctions(scores) & buttons, 0u);
  ASSERT_TRUE(X().PressKeys(scores, "space"));
  EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^Your Scores$").empty(); }, 5000));

  // A dialog that ends while a later dialog's loop runs goes from the screen at once: the About box,
  // then New Game from the menu, then OK in the About box.
  ASSERT_TRUE(X().PressKeys(main, "alt+h Return"));
  const std::string aboutBox = X().WaitForWindow("^About Tessora$", 10000);
  ASSERT_FALSE(aboutBox.empty());
  const XRect boxOuter = X().OuterRect(aboutBox);
  EXPECT_EQ(boxOuter.x, 28) << "16 dialog units";
  EXPECT_EQ(boxOuter.y, 28);
  ASSERT_TRUE(X().PressKeys(main, "alt+g Return"));
  const std::string again = X().WaitForWindow("^Game Start$", 10000);
  ASSERT_FALSE(again.empty());
  ASSERT_TRUE(X().PressKeys(aboutBox, "Return"));
  EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^About Tessora$").empty(); }, 3000))
      << "the ended About box stays on the screen";
  ASSERT_TRUE(X().PressKeys(again, "Escape"));
  EXPECT_TRUE(WaitUntil([&] { return X().WindowName(main) == "Tessora"; }, 5000));
}

// One short Game played to its end through the X server: the pairs matched by clicks, then the
// completion box and the offer of more answered with keys.
TEST_F(WindowsOnDesktop, AShortGameToItsEndWithTheBoxesAnsweredByKeys) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  const XRect client = X().ClientRect(main);

  // What the faces look like (their ink) and which stroke goes with which romanization, learned as
  // the Game goes on, so that a later Screen is solved without mistakes.
  std::set<std::pair<int, int>> wrong, right;
  std::string box;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (box.empty() && std::chrono::steady_clock::now() < deadline) {
    QImage shot;
    std::vector<Box> cells;
    WaitUntil(
        [&] {
          shot = X().Shot();
          cells = FindTileCells(shot, client);
          if (cells.empty()) box = X().WaitForWindow("^Tessora$", 0);
          return !cells.empty() || !box.empty();
        },
        10000);
    if (!box.empty()) break;
    std::vector<Box> strokes, texts;
    for (const Box& c : cells) (ShowsStrokes(shot, c) ? strokes : texts).push_back(c);
    ASSERT_FALSE(strokes.empty());
    ASSERT_EQ(strokes.size(), texts.size());
    // The most likely pair: a known one, else one not yet seen to fail.
    const Box* pickStroke = nullptr;
    const Box* pickText = nullptr;
    int bestScore = -1;
    for (const Box& s : strokes)
      for (const Box& t : texts) {
        const std::pair<int, int> key{InkCount(shot, s), InkCount(shot, t)};
        const int score = right.count(key) ? 2 : wrong.count(key) ? 0 : 1;
        if (score > bestScore) bestScore = score, pickStroke = &s, pickText = &t;
      }
    const std::pair<int, int> key{InkCount(shot, *pickStroke), InkCount(shot, *pickText)};
    const size_t before = cells.size();
    X().Click(pickStroke->CenterX(), pickStroke->CenterY());
    WaitUntil([&] { return AnyBlue(X().Shot(), *pickStroke); }, 3000);
    X().Click(pickText->CenterX(), pickText->CenterY());
    const bool matched = WaitUntil(
        [&] {
          const QImage now = X().Shot();
          return FindTileCells(now, client).size() != before || !AnyBlue(now, *pickStroke);
        },
        3000);
    const QImage after = X().Shot();
    if (matched && !AnyBlue(after, *pickStroke)) {
      right.insert(key);
    } else {
      // A mistake: the selection stays on the stroke tile; take it off again.
      wrong.insert(key);
      PauseLongerThanDoubleClick();
      X().Click(pickStroke->CenterX(), pickStroke->CenterY());
      WaitUntil([&] { return !AnyBlue(X().Shot(), *pickStroke); }, 3000);
      PauseLongerThanDoubleClick();
    }
  }
  ASSERT_FALSE(box.empty()) << "the Game did not end in time";

  // The completion box is held by the main window; Enter answers it.
  EXPECT_EQ(X().TransientFor(box), main);
  ASSERT_TRUE(X().PressKeys(box, "Return"));
  ASSERT_TRUE(WaitUntil([&] { return !X().IsMapped(box); }, 5000));
  // The offer of more: "y" answers Yes, and the Game Start dialog opens again with its hint beside it.
  const std::string offer = X().WaitForWindow("^Tessora$", 5000);
  ASSERT_FALSE(offer.empty()) << "no offer of more";
  ASSERT_TRUE(X().PressKeys(offer, "y"));
  const std::string dialog = X().WaitForWindow("^Game Start$", 10000);
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(X().PressKeys(dialog, "Escape"));
  EXPECT_TRUE(WaitUntil([&] { return X().WindowName(main) == "Tessora"; }, 5000));
}

// On a screen no larger than its default size the main window fits the screen, frame and all.
using OnASmallScreen = TessoraOnScreenOf<800, 600>;

TEST_F(OnASmallScreen, TheMainWindowFitsTheScreen) {
  StartTessora();
  const std::string main = X().WaitForWindow("^Tessora$", 30000);
  ASSERT_FALSE(main.empty());
  ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(main).known; }, 5000));
  const XRect outer = X().OuterRect(main);
  EXPECT_EQ(outer.x, 0);
  EXPECT_EQ(outer.y, 0);
  EXPECT_EQ(outer.width, 800);
  EXPECT_EQ(outer.height, 600);
}
