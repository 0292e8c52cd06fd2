/*
 * Exercises ShowInstructions and AddTrailingBackslash with real files but with observers in place
 * of message boxes, program lookup and program start. A fixture test writes candidate documents
 * into the working directory, sets the results that the lookup and the start will report, and
 * calls ShowInstructions. It then checks the recorded calls, the underscore-prefixed copy and,
 * where launching fails, the program's own window. The last two tests work as a pair, because
 * removal at exit can only be seen from outside the process: the first runs this same binary again
 * with only the second selected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/Instructions.h"
#include "support/TestWindows.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "windows/InstructionsWin.h"

namespace fs = std::filesystem;

namespace {

plat::WindowId MakeMainWindow() { return MakePlainWindow("Tessora", 0, 0, 640, 440, false); }

// The space in the path shows whether the program name stays whole on its way to the start call.
constexpr const char* kViewer = "/usr/local/bin/doc viewer";

// Opening the stream truncates an existing file, so a second write to the same path replaces its
// content.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A file that cannot be opened reads as an empty string, so a missing copy fails a comparison with
// non-empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Start {
  std::string program;
  std::vector<std::string> arguments;
};

// Runs each test in a fresh working directory, with every box, lookup and program start observed.
class InstructionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // mkdtemp overwrites the X characters with the generated name, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/tessora-instructions-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    mainWindow_ = MakeMainWindow();
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box);
      return plat::kIdOk;
    });
    plat::SetFindProgramObserver([this](const std::string& document, std::string* program) {
      lookups_.push_back(document);
      // Results up to 32 mean that no program was found, and the output string is then left as the
      // caller passed it. With 31 nothing is written, while 42 yields kViewer.
      if (association_ <= 32) return association_;
      *program = kViewer;
      return association_;
    });
    plat::SetStartObserver([this](const std::string& program, const std::vector<std::string>& arguments) {
      starts_.push_back({program, arguments});
      // An empty program name gives 2 whatever startResult_ holds, so a failed lookup followed by
      // a start attempt reports error 2.
      return program.empty() ? 2 : startResult_;
    });
  }
  // The observers capture this fixture, so they must be gone before it is destroyed. The
  // diagnostics flag lives in the shared App() and would otherwise carry over into later tests.
  // The working directory is restored before the temporary one is deleted.
  void TearDown() override {
    plat::SetMessageBoxResponder(nullptr);
    plat::SetFindProgramObserver(nullptr);
    plat::SetStartObserver(nullptr);
    App().showDiagnostics = false;
    plat::DestroyWindow(mainWindow_);
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    // A box without a caption of its own is listed as "(default)", which keeps it apart from one
    // with an explicit caption.
    for (const auto& box : boxes_) captions.push_back(box.defaultCaption ? "(default)" : box.caption);
    return captions;
  }

  fs::path previous_;
  fs::path dir_;
  plat::WindowId mainWindow_ = plat::kNoWindow;  // the owner of every box
  int association_ = 42;
  // Values above 32 count as a successful start, so 33 succeeds and 5 fails.
  int startResult_ = 33;
  std::vector<plat::MessageBoxInfo> boxes_;
  std::vector<std::string> lookups_;
  std::vector<Start> starts_;
};

}  // namespace

// An empty string stays empty and a trailing slash is not doubled: "/home/kim" gains one, while
// "/" and "/home/kim/" stay as they are.
TEST(AddTrailingBackslash, AddsOneSeparatorToANonEmptyDirectory) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"/", "/"}, {"/home/kim", "/home/kim/"}, {"/home/kim/", "/home/kim/"}};
  for (const auto& [given, expected] : cases) {
    std::string directory = given;
    AddTrailingBackslash(&directory);
    EXPECT_EQ(directory, expected) << given;
  }
}

TEST_F(InstructionsTest, FirstCandidatePresentIsCopiedAndOpenedWithoutABox) {
  WriteFile(dir_ / "ReadMe.doc", "readme");
  WriteFile(dir_ / "Instructions.wri", "write");
  ShowInstructions(mainWindow_);

  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadFile(dir_ / "_ReadMe.doc"), "readme");
  EXPECT_FALSE(fs::exists(dir_ / "_Instructions.wri"));
  // The expected path is built from current_path, not dir_, because the system reports the working
  // directory with symbolic links resolved and the two could differ.
  const std::string copy = (fs::current_path() / "_ReadMe.doc").string();
  EXPECT_EQ(lookups_, std::vector<std::string>{copy});
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].program, kViewer);
  EXPECT_EQ(starts_[0].arguments, std::vector<std::string>{copy});  // one argument, spaces and all
}

TEST_F(InstructionsTest, CandidatesAreTriedInOrder) {
  // Listed from last choice to first. Files from earlier rounds stay in place, so by the final
  // round all five exist and Instructions.doc must win. Each file contains its own name, which
  // shows which source was copied.
  const char* names[] = {"Instructions for Demo.doc", "ReadMe.wri", "Instructions.wri", "ReadMe.doc",
                         "Instructions.doc"};
  for (const char* name : names) {
    WriteFile(dir_ / name, name);  // each newly written name comes earlier in the order
    ShowInstructions(mainWindow_);
    EXPECT_EQ(ReadFile(dir_ / (std::string("_") + name)), name);
    ASSERT_FALSE(starts_.empty());
    EXPECT_EQ(starts_.back().arguments.at(0), (fs::current_path() / (std::string("_") + name)).string());
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(InstructionsTest, RunningAgainReplacesTheEarlierCopy) {
  WriteFile(dir_ / "Instructions.doc", "first");
  ShowInstructions(mainWindow_);
  WriteFile(dir_ / "Instructions.doc", "second, longer");
  ShowInstructions(mainWindow_);
  EXPECT_EQ(ReadFile(dir_ / "_Instructions.doc"), "second, longer");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(InstructionsTest, NoDocumentSaysSoAndStartsNothing) {
  ShowInstructions(mainWindow_);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Instructions file is missing.");
  EXPECT_TRUE(boxes_[0].defaultCaption);
  EXPECT_EQ(boxes_[0].owner, mainWindow_);
  EXPECT_TRUE(starts_.empty());
}

TEST_F(InstructionsTest, CopyThatCannotBeMadeIsReported) {
  WriteFile(dir_ / "ReadMe.wri", "x");
  // A directory cannot be overwritten by a file, so the copy fails whatever permissions the test
  // runs with. The failure must end the call before any lookup.
  fs::create_directory(dir_ / "_ReadMe.wri");  // a directory in the copy's place
  ShowInstructions(mainWindow_);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Insufficient available space on hard drive to format file for viewing.");
  EXPECT_TRUE(boxes_[0].defaultCaption);
  EXPECT_TRUE(lookups_.empty());
  EXPECT_TRUE(starts_.empty());
}

// With diagnostics on, a failed launch still shows every box, and then the program's own window.
TEST_F(InstructionsTest, NoAssociationWithDiagnosticsShowsErrorClassificationAndFailedStart) {
  WriteFile(dir_ / "ReadMe.doc", "readme");
  // With 31 the program name stays empty, and the start attempted with it returns 2. That is why
  // the boxes below name error 31 first and error 2 later.
  association_ = 31;
  App().showDiagnostics = true;
  ShowInstructions(mainWindow_);
  std::vector<plat::MessageBoxInfo> errors;
  // Keeps only the error boxes; the other diagnostic captions are covered by the success test.
  for (const auto& box : boxes_)
    if (box.defaultCaption || box.caption == "Error classification:" || box.caption == "Command line failed:")
      errors.push_back(box);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].text, "Error 31 attempting to display instructions file.");
  // The text is a quote mark followed by the program name, which is empty here. For the same
  // reason the failed command line below begins with a space.
  EXPECT_EQ(errors[1].text, "\"");
  EXPECT_EQ(errors[2].text, "Error 2 attempting to open instructions file.");
  const std::string copy = (fs::current_path() / "_ReadMe.doc").string();
  EXPECT_EQ(errors[3].text, " " + copy);
  EXPECT_EQ(errors[1].caption, "Error classification:");
  EXPECT_EQ(errors[3].caption, "Command line failed:");
  for (const auto& box : boxes_) {
    EXPECT_EQ(box.owner, mainWindow_);
    EXPECT_EQ(box.flags & 0xF, plat::kBoxOk);
  }
  EXPECT_TRUE(plat::IsWindow(LastInstructionsWindow()));
  // The window outlives the ShowInstructions call, so the test has to destroy it.
  plat::DestroyWindow(LastInstructionsWindow());
}

// Without a viewer (none claims the document, or the one found does not start) the program's own
// window shows the document's text, no box comes up, and no copy is left in the play folder.
TEST_F(InstructionsTest, WithoutAViewerTheOwnWindowShowsTheTextAndNoCopyStays) {
  // The font table and title must add no text. One space after \endash ends the control word and
  // the second is kept, giving "tile – then". Each \par between paragraphs becomes a blank line,
  // the closing one leaves nothing behind, and \'e9 becomes é.
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\info{\\title Hidden}}{\\b Tessora\\par}"
      "Click a tile \\endash  then its partner.\\par Caf\\'e9\\par}";
  // The first pair finds no program, so its 33 is never returned; the second finds one whose start
  // fails with 5.
  for (const auto& [association, start] : {std::pair{31, 33}, std::pair{42, 5}}) {
    SCOPED_TRACE(association);
    association_ = association;
    startResult_ = start;
    boxes_.clear();
    WriteFile(dir_ / "Instructions.doc", rtf);
    ShowInstructions(mainWindow_);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(fs::exists(dir_ / "_Instructions.doc"));
    const plat::WindowId window = LastInstructionsWindow();
    ASSERT_TRUE(plat::IsWindow(window));
    const plat::WindowId text = plat::GetControl(window, kInstructionsText);
    EXPECT_EQ(plat::GetWindowText(text), "Tessora\n\nClick a tile \u2013 then its partner.\n\nCaf\u00e9");
    plat::test::PressButton(plat::GetControl(window, kInstructionsClose));
    // Pending messages are handled before the check, so a close that is still queued takes effect
    // first.
    plat::ProcessPendingMessages();
    EXPECT_FALSE(plat::IsWindow(window));
  }
}

TEST_F(InstructionsTest, DiagnosticsShowFiveBoxesOnSuccess) {
  WriteFile(dir_ / "ReadMe.doc", "readme");
  App().showDiagnostics = true;
  ShowInstructions(mainWindow_);
  const std::string copy = (fs::current_path() / "_ReadMe.doc").string();
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"pathname of document", "Executable", "Executable",
                                      "Executable short filename", "Short filename command line"}));
  ASSERT_EQ(boxes_.size(), 5u);
  EXPECT_EQ(boxes_[0].text, copy);
  EXPECT_EQ(boxes_[1].text, std::string("\"") + kViewer);
  EXPECT_EQ(boxes_[2].text, std::string("\"") + kViewer);
  EXPECT_EQ(boxes_[3].text, kViewer);
  EXPECT_EQ(boxes_[4].text, std::string(kViewer) + " " + copy);
  EXPECT_EQ(starts_.size(), 1u);
}

TEST_F(InstructionsTest, ProgramThatDoesNotStartShowsItsCommandLineWithDiagnostics) {
  WriteFile(dir_ / "Instructions.doc", "doc");
  startResult_ = 5;
  App().showDiagnostics = true;
  ShowInstructions(mainWindow_);
  // The two failure boxes come at indexes 5 and 6, after the five that diagnostics also show on
  // success.
  ASSERT_EQ(boxes_.size(), 7u);
  EXPECT_EQ(boxes_[5].text, "Error 5 attempting to open instructions file.");
  EXPECT_EQ(boxes_[6].caption, "Command line failed:");
  EXPECT_EQ(boxes_[6].text, std::string(kViewer) + " " + (fs::current_path() / "_Instructions.doc").string());
  EXPECT_TRUE(plat::IsWindow(LastInstructionsWindow()));
  plat::DestroyWindow(LastInstructionsWindow());
}

// The copy a viewer was started on goes when the program ends.
TEST(InstructionsCopy, TheViewersCopyIsRemovedAtExit) {
  char pattern[] = "/tmp/tessora-instructions-exit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  WriteFile(dir / "Instructions.doc", "doc");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The child runs inside the temporary directory, and the filter must match the name of the test
  // below. A skipped test also exits with 0, so without the variable the checks after this would
  // pass without a copy ever being made.
  const std::string command = "cd '" + dir.string() + "' && TESSORA_INSTRUCTIONS_CHILD=1 '" + self +
                              "' --gtest_filter=InstructionsCopy.ChildStartsAViewer >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(dir / "Instructions.doc"));
  EXPECT_FALSE(fs::exists(dir / "_Instructions.doc"));
  fs::remove_all(dir);
}

TEST(InstructionsCopy, ChildStartsAViewer) {
  // In an ordinary run of the whole suite the variable is unset and this test skips itself.
  if (std::getenv("TESSORA_INSTRUCTIONS_CHILD") == nullptr) GTEST_SKIP() << "runs only inside the exit test";
  plat::SetFindProgramObserver([](const std::string&, std::string* program) {
    *program = "/bin/true";
    return 42;
  });
  plat::SetStartObserver([](const std::string&, const std::vector<std::string>&) { return 33; });
  const plat::WindowId window = MakeMainWindow();
  ShowInstructions(window);
  // The copy must still exist here, while the process is running. The parent then finds it gone,
  // which places its removal between this check and the end of the child.
  EXPECT_TRUE(fs::exists("_Instructions.doc")) << "the viewer reads the copy";
  plat::DestroyWindow(window);
}
