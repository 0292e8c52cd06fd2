/*
 * Drives the scores window through window messages, with a new owner window and a new score table
 * for each test. Tests of the message boxes call ShowScores, while the others build a ScoresWindow
 * through Open so that they can reach its text box. Message boxes, sounds and waits are caught by
 * hooks and recorded for the checks. These hooks and the caret history are shared by the whole
 * process, so SetUp installs or resets them and TearDown takes the hooks out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWindows.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreStatus.h"
#include "scores/ScoreTable.h"
#include "scores/ScoresWindow.h"
#include "scores/ScoresWindowText.h"
#include "base/Utilities.h"

namespace {

plat::WindowId MakeOwner() { return MakePlainWindow("Owner", 100, 100, 400, 300); }

// Lets text read back from the box be compared with built text whichever line ends the box
// returns, and lets FocusAtLine count each line end as one character.
std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

// RecordWait and TestSeedClock are plain functions with no object to work on, so their data lives
// at namespace scope. SetUp empties waits; seedClock keeps its value until a test sets it.
std::vector<uint32_t> waits;
void RecordWait(uint32_t ms) { waits.push_back(ms); }
int64_t seedClock = 1000;
int64_t TestSeedClock() { return seedClock; }

class ScoresWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = MakeOwner();
    ASSERT_NE(owner_, plat::kNoWindow);
    // Answering each box with OK at once keeps a test from waiting for a user, and the stored copy
    // lets it check text, caption, owner and flags afterwards.
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box);
      return plat::kIdOk;
    });
    plat::SetSoundObserver([this](const std::string& name, const std::string&) { sounds_.push_back(name); });
    waits.clear();
    SetDelayHook(&RecordWait);
    // Focus events left over from an earlier test would otherwise count towards the four that
    // bring up the hidden text.
    ScoresCaretHistory().Reset();
  }
  void TearDown() override {
    // The responder and the sound observer capture this fixture, so they must be gone before it is
    // destroyed.
    plat::SetMessageBoxResponder(nullptr);
    plat::SetSoundObserver(nullptr);
    SetDelayHook(nullptr);
    // The clock and the Shift state are changed by one test only, but are put back here because a
    // failed ASSERT leaves that test early.
    SetSeedClock(nullptr);
    plat::SetKeyStateForTest(plat::kKeyShift, -1);
    plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // Opens the window for a player of the table and returns it (the object belongs to the window).
  ScoresWindow* Open(const char* name, int32_t level) {
    auto* win = new ScoresWindow(owner_, table_.FindOrAddPlayer(name));
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(win->Build(name, level, "HiraDemo.til"));
    window_ = win->Window();
    return win;
  }

  std::string Expected(const char* name, int32_t level) {
    char text[kScoresTextSize];
    // Built from the same table record the window uses. LevelFor creates the level if it is
    // missing, so this works for a player without games too.
    BuildScoresText(text, sizeof text, name, level, "HiraDemo.til",
                    table_.FindOrAddPlayer(name)->LevelFor(level));
    return text;
  }

  // A focus event of the box with the caret at the start of line `line` (0-based).
  void FocusAtLine(ScoresWindow* win, int line) {
    const std::string text = WithoutCarriageReturns(plat::GetWindowText(win->TextBox()));
    int offset = 0;
    for (int i = 0; i < line; ++i) offset = static_cast<int>(text.find('\n', offset)) + 1;
    plat::EditSetSelection(win->TextBox(), offset, offset);
    // The high word carries the notification and the low word the control's id. The caret is
    // placed first because the window judges the event by where the caret is when the message
    // arrives.
    plat::SendMessage(window_, plat::kMsgCommand, (plat::kEditSetFocus << 16) | kScoresTextBox,
                      static_cast<plat::LParam>(win->TextBox()));
  }

  // Looked up on each call, because a test may open several windows in turn and window_ changes
  // with each.
  plat::WindowId OkButton() const { return plat::GetControl(window_, kScoresOkButton); }

  ScoreTable table_;
  plat::WindowId owner_ = plat::kNoWindow;
  plat::WindowId window_ = plat::kNoWindow;
  std::vector<plat::MessageBoxInfo> boxes_;
  std::vector<std::string> sounds_;
};

}  // namespace

TEST_F(ScoresWindowTest, NoTableShowsTheSorryBox) {
  EXPECT_EQ(ShowScores(owner_, nullptr, "Kim", 4, "HiraDemo.til"), kShowScoresOk);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "There's no current TileSet for which to show scores.");
  EXPECT_EQ(boxes_[0].caption, "Sorry");
  EXPECT_EQ(boxes_[0].owner, owner_);
  EXPECT_TRUE(boxes_[0].flags & plat::kBoxTaskModal);
}

TEST_F(ScoresWindowTest, PlayerRecordThatCannotBeMadeShowsTheOutOfMemoryBox) {
  // A table that holds as many players as a score file can store takes no new one.
  for (int32_t i = 0; i < kMaxScoreListCount; ++i) table_.players.Append(new PlayerScores());
  EXPECT_EQ(ShowScores(owner_, &table_, "Newcomer", 1, "HiraDemo.til"), kShowScoresOk);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Out of memory?  Well, you could always buy more RAM.");
  EXPECT_EQ(boxes_[0].caption, "Sorry, this is an error message");
  EXPECT_EQ(boxes_[0].owner, owner_);
  EXPECT_TRUE(boxes_[0].flags & plat::kBoxTaskModal);
  // No scores window exists here that could enable the owner again, so the owner must not stay
  // disabled.
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(ScoresWindowTest, LevelWithoutRecordShowsTheRestartBoxAndNoWindow) {
  EXPECT_EQ(ShowScores(owner_, &table_, "Kim", 0, "HiraDemo.til"), kShowScoresOk);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Please exit program and restart computer.");
  EXPECT_EQ(boxes_[0].owner, plat::kNoWindow);
  EXPECT_TRUE(boxes_[0].defaultCaption);
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
  // The player is added before the level is looked up, so the record for Kim remains although
  // level 0 has none.
  EXPECT_EQ(table_.PlayerCount(), 1);
}

TEST_F(ScoresWindowTest, ShowingScoresCreatesTheMissingRecords) {
  EXPECT_EQ(ShowScores(owner_, &table_, "", 4, "HiraDemo.til"), kShowScoresOk);
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(table_.PlayerCount(), 1);
  EXPECT_EQ(table_.players.At(0)->name, "");
  EXPECT_EQ(table_.players.At(0)->LevelCount(), 4);
  // ShowScores has returned while its window is still open, which is why the owner is still
  // disabled.
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
}

TEST_F(ScoresWindowTest, WindowShowsTheScoresGreenOnBlackAndDisablesItsOwnerUntilOk) {
  PlayerScores* kim = table_.FindOrAddPlayer("Kim");
  // The mistakes are the remainders by 4: 70 gives 2, 40 gives 0 and 55 gives 3. The games go in
  // unsorted so that the rows below also show the ranking.
  for (int s : {70, 40, 55}) kim->RecordGame(2, s, s % 4);
  ScoresWindow* win = Open("Kim", 2);

  EXPECT_EQ(plat::GetWindowText(window_), "Your Scores");
  EXPECT_EQ(plat::GetParent(window_), owner_);
  EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())),
            WithoutCarriageReturns(Expected("Kim", 2)));
  EXPECT_NE(std::string(win->Text())
                .find("                      40        0\r\n"
                      "                      55        3\r\n"
                      "                      70        2\r\n"),
            std::string::npos);
  EXPECT_EQ(plat::GetWindowText(OkButton()), "OK");
  const plat::Rect client = plat::GetClientRect(window_);
  plat::Rect ok;
  ASSERT_TRUE(plat::GetWindowRect(OkButton(), &ok));
  // Window rectangles are in screen coordinates, so the client area's origin is subtracted before
  // the button is compared with its place: centred at a width of 80, its top 28 above the bottom
  // edge.
  const plat::Point origin = plat::ClientToScreen(window_, {0, 0});
  EXPECT_EQ(ok.left - origin.x, (client.Width() - 80) / 2);
  EXPECT_EQ(ok.top - origin.y, client.bottom - 28);

  plat::ControlColors colors;
  // The window fills in the structure whose address is passed; a result other than 0 says that it
  // handled the message.
  EXPECT_NE(plat::SendMessage(window_, plat::kMsgCtlColorEdit, reinterpret_cast<plat::WParam>(&colors),
                              static_cast<plat::LParam>(win->TextBox())),
            0);
  EXPECT_EQ(colors.text, plat::Rgb(0, 255, 0));
  EXPECT_EQ(colors.background, plat::Rgb(0, 0, 0));

  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  plat::test::PressButton(OkButton());
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(window_));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(ScoresWindowTest, OwnerIsEnabledAgainWhenTheWindowGoesAnotherWay) {
  Open("Kim", 1);
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  // Closing without the OK button must free the owner as well, so enabling it cannot be left to
  // the button's handler alone.
  plat::DestroyWindow(window_);
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(ScoresWindowTest, BoxCannotBeEditedAndNeverKeepsTheFocus) {
  ScoresWindow* win = Open("Kim", 3);
  const std::string shown = plat::GetWindowText(win->TextBox());
  plat::test::Click(win->TextBox(), 40, 40);
  // The focus moves to the OK button only once the pending messages have run.
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetFocus(), OkButton());

  // Each change is undone as it is made, before the focus moves away again.
  plat::test::TypeText(win->TextBox(), "cheat");
  EXPECT_EQ(plat::GetWindowText(win->TextBox()), shown);
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetWindowText(win->TextBox()), shown);
  EXPECT_EQ(plat::GetFocus(), OkButton());
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(ScoresWindowTest, FourFocusEventsOnLowerLinesShowTheHiddenTextUntilTheNextOne) {
  struct Case {
    const char* name;
    int64_t seconds;  // the seed's clock
    bool shiftHeld;
    uint32_t outWait;  // which animation took the scores away
  };
  // 999 is 9 times 111 and selects the shrinking animation, while 1000 leaves a remainder of 1 and
  // slides unless Shift is held. The first recorded wait tells the two apart: 12 for the slide, 10
  // for the shrink.
  const Case cases[] = {
      {"slide", 1000, false, 12},
      {"seed a multiple of 9 shrinks", 999, false, 10},
      {"Shift held shrinks", 1000, true, 10},
  };
  char hidden[kHiddenTextSize];
  BuildHiddenText(hidden, sizeof hidden);
  for (const Case& c : cases) {
    seedClock = c.seconds;
    SetSeedClock(&TestSeedClock);
    // The key is set to up explicitly for the other cases, so the real keyboard state cannot
    // change which animation runs.
    plat::SetKeyStateForTest(plat::kKeyShift, c.shiftHeld ? 1 : 0);
    ScoresCaretHistory().Reset();
    sounds_.clear();
    waits.clear();
    ScoresWindow* win = Open("Kim", 4);
    plat::SetActiveWindow(window_);
    plat::ProcessPendingMessages();

    for (int line = 1; line <= 3; ++line) FocusAtLine(win, line);
    EXPECT_TRUE(sounds_.empty()) << c.name;
    EXPECT_EQ(plat::GetFocus(), OkButton()) << c.name;
    FocusAtLine(win, 4);

    EXPECT_EQ(sounds_, std::vector<std::string>{"thanks.wav"}) << c.name;
    EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())), WithoutCarriageReturns(hidden))
        << c.name;
    ASSERT_FALSE(waits.empty()) << c.name;
    EXPECT_EQ(waits.front(), c.outWait) << c.name;
    EXPECT_EQ(waits.back(), 20u) << c.name << ": brought in by the slow animation";
    EXPECT_EQ(plat::GetFocus(), OkButton()) << c.name;

    FocusAtLine(win, 5);
    EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())),
              WithoutCarriageReturns(win->Text()))
        << c.name << ": the next focus event brings the scores back";
    EXPECT_EQ(sounds_.size(), 1u) << c.name;
    plat::DestroyWindow(window_);
  }
}

TEST_F(ScoresWindowTest, FocusEventsOnHigherLinesDoNotTrigger) {
  ScoresWindow* win = Open("Kim", 4);
  // Five events are more than enough in number, so only their upward direction keeps the hidden
  // text away.
  for (int line : {5, 4, 3, 2, 1}) FocusAtLine(win, line);
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())), WithoutCarriageReturns(win->Text()));
}
