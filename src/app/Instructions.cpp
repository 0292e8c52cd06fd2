#include "app/Instructions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppContext.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "windows/InstructionsWin.h"
#include "windows/RtfText.h"

namespace {

constexpr const char* kCandidates[] = {
    "Instructions.doc", "ReadMe.doc", "Instructions.wri", "ReadMe.wri", "Instructions for Demo.doc",
};

// Program starts and association lookups report success with a value above this.
constexpr int kLaunchErrorLimit = 32;

// This platform separates directories with a slash; a backslash would become part of a file name.
constexpr char kDirSeparator = '/';

void Box(plat::WindowId owner, const std::string& text, const char* caption) {
  plat::ShowMessageBox(owner, text.c_str(), caption, plat::kBoxOk);
}

void ErrorBox(plat::WindowId owner, const char* format, long code) {
  char text[128];
  std::snprintf(text, sizeof text, format, code);
  Box(owner, text, nullptr);
}

// The instructions are a few kilobytes; a file far larger is not ours to show.
constexpr uint64_t kMaxShownBytes = 4 << 20;

// The copy a viewer was started on: it stays while the viewer may still read it, and goes when the
// program ends, so that no copy is left in the play folder.
std::string copyForViewer;

void RemoveCopyForViewer() {
  if (!copyForViewer.empty()) std::remove(copyForViewer.c_str());
  copyForViewer.clear();
}

void KeepCopyUntilExit(const std::string& path) {
  static bool registered = false;
  if (!registered) registered = std::atexit(&RemoveCopyForViewer) == 0;
  if (!copyForViewer.empty() && copyForViewer != path) std::remove(copyForViewer.c_str());
  copyForViewer = path;
}

// No viewer could show the document: the program's own window shows its text, and the copy made for
// a viewer goes.
void ShowInOwnWindow(plat::WindowId mainWindow, const char* document, const std::string& copyPath) {
  std::remove(copyPath.c_str());
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(document, &bytes, kMaxShownBytes)) {
    Box(mainWindow, "Instructions file is missing.", nullptr);
    return;
  }
  const std::string text = RtfToText(std::string(bytes.begin(), bytes.end()));
  App().windows.instructions = ShowInstructionsWindow(mainWindow, text);
  if (App().windows.instructions == plat::kNoWindow)
    Box(mainWindow, "Warning! Low memory! Save and exit program!", nullptr);
}

}  // namespace

plat::WindowId LastInstructionsWindow() { return App().windows.instructions; }

void AddTrailingBackslash(std::string* directory) {
  if (!directory->empty() && directory->back() != kDirSeparator) directory->push_back(kDirSeparator);
}

void ShowInstructions(plat::WindowId mainWindow) {
  const char* document = nullptr;
  for (const char* candidate : kCandidates) {
    if (plat::FileExists(candidate)) {
      document = candidate;
      break;
    }
  }
  if (document == nullptr) {
    Box(mainWindow, "Instructions file is missing.", nullptr);
    return;
  }

  // The viewer gets a copy, so that it cannot change or lock the shipped document.
  const std::string copyName = std::string("_") + document;
  if (!plat::CopyFileReplacing(document, copyName)) {
    Box(mainWindow, "Insufficient available space on hard drive to format file for viewing.", nullptr);
    return;
  }

  std::string fullPath;
  if (!plat::GetCurrentDir(&fullPath)) {
    Box(mainWindow, "Bug getting current directory.", nullptr);
    return;
  }
  AddTrailingBackslash(&fullPath);
  fullPath += copyName;
  if (App().showDiagnostics) Box(mainWindow, fullPath, "pathname of document");

  // The viewer text starts with a quote, as the boxes show it; the program itself is kept apart.
  std::string program;
  const int found = plat::FindProgramForDocument(fullPath, &program);
  const std::string viewer = "\"" + program;
  if (found <= kLaunchErrorLimit && !App().showDiagnostics) {
    // No application claims the document: the program shows it itself.
    ShowInOwnWindow(mainWindow, document, fullPath);
    return;
  }
  if (found <= kLaunchErrorLimit) {
    ErrorBox(mainWindow, "Error %ld attempting to display instructions file.", found);
    Box(mainWindow, viewer, "Error classification:");
  }

  std::string commandLine = viewer;
  if (App().showDiagnostics) Box(mainWindow, viewer, "Executable");

  // Paths have no short forms here: the command line names the program as it is.
  commandLine = program;
  if (App().showDiagnostics) {
    Box(mainWindow, viewer, "Executable");
    Box(mainWindow, commandLine, "Executable short filename");
  }

  commandLine += ' ';
  commandLine += fullPath;
  if (App().showDiagnostics) Box(mainWindow, commandLine, "Short filename command line");

  // The command line is only shown: the program is started without a shell, with the document as
  // one separate argument, so no character of a path can change what runs.
  const int started = plat::StartProgram(program, {fullPath});
  if (started > kLaunchErrorLimit) {
    KeepCopyUntilExit(fullPath);
    return;
  }
  if (App().showDiagnostics) {
    ErrorBox(mainWindow, "Error %ld attempting to open instructions file.", started);
    Box(mainWindow, commandLine, "Command line failed:");
  }
  ShowInOwnWindow(mainWindow, document, fullPath);
}
