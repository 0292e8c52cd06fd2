#pragma once

// Runs the real New Game dialog in a fresh working directory that holds TileSet files made by the
// test, and lets a test act on the open dialog as a player would.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "faces/Text_TileTopper.h"
#include "newgame/GameChoices.h"
#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "resources/NewGameDialogTemplate.h"
#include "scores/WorkDirFixture.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

// Colours of the sample faces: every first-side face is red, every second-side face blue.
constexpr plat::Color kFirstFaceColor = plat::Rgb(255, 0, 0);
constexpr plat::Color kSecondFaceColor = plat::Rgb(0, 0, 255);

class NewGameDialogTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    plat::WindowClass ownerClass;
    ownerClass.name = "NewGameTestOwner";
    ownerClass.proc = plat::DefaultHandler;
    if (!plat::IsClassRegistered(ownerClass.name)) plat::RegisterWindowClass(ownerClass);
    owner_ = plat::CreateWindow(0, ownerClass.name, "owner", plat::kStylePopup, 600, 0, 100, 100, plat::kNoWindow, 0,
                                nullptr);
    ASSERT_NE(owner_, plat::kNoWindow);
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box.text);
      return plat::kIdOk;
    });
    plat::SetSoundObserver([this](const std::string& name, const std::string&) { sounds_.push_back(name); });
  }

  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    plat::SetMessageBoxResponder(nullptr);
    plat::SetSoundObserver(nullptr);
    delete setup_.loadedTileSet;
    setup_.loadedTileSet = nullptr;
    plat::DestroyWindow(owner_);
    WorkDirTest::TearDown();
  }

  // A TileSet file of `groups` groups with one text face per side: "a<i>" and "b<i>"; with `rows`
  // above 1, a TileSet of row pairs with that many rows to a group.
  static Bytes TileSetBytes(int groups, const char* about = "", int rows = 1) {
    TileSet tileSet;
    tileSet.SetAboutText(about);
    for (int i = 1; i <= groups * rows; i += rows) {
      auto* group = new MatchGroup(2);
      for (int r = 0; r < rows; ++r) {
        group->AddFace(0, Face("a" + std::to_string(i + r), kFirstFaceColor));
        group->AddFace(1, Face("b" + std::to_string(i + r), kSecondFaceColor));
      }
      tileSet.AppendGroup(group);
    }
    if (rows > 1) tileSet.SetFlags(TileSet::kFlagRowPairs);
    plat::MemorySink sink;
    EXPECT_EQ(tileSet.WriteTo(sink), 0);
    return sink.Bytes();
  }
  static void WriteTileSet(const std::string& name, int groups, const char* about = "") {
    WriteFile(name, TileSetBytes(groups, about));
  }

  void SetFileName(const char* name) {
    std::snprintf(setup_.tileSetFileName, sizeof setup_.tileSetFileName, "%s", name);
  }
  void SetPlayer(const char* name) { std::snprintf(setup_.playerName, sizeof setup_.playerName, "%s", name); }

  // Opens the dialog; `act` runs once it is shown and should close it. A dialog left open is ended
  // without START GAME or Cancel, so that the test cannot hang.
  int Run(const std::function<void(plat::WindowId dialog)>& act, bool hint = false) {
    bool acted = false;
    plat::SetDialogShownHook([&](plat::WindowId dialog) {
      acted = true;
      plat::ProcessPendingMessages();
      act(dialog);
      plat::EndDialog(dialog, 0);
    });
    const int status = OpenNewGameDialog(owner_, &setup_, hint);
    EXPECT_TRUE(acted);
    return status;
  }

  static plat::WindowId Item(plat::WindowId dialog, int id) { return plat::GetControl(dialog, id); }
  static std::string TextOf(plat::WindowId dialog, int id) { return plat::GetWindowText(Item(dialog, id)); }
  static int EntryIndex(plat::WindowId dialog, const std::string& text) {
    const plat::WindowId list = Item(dialog, kNewGameTileSetList);
    for (int i = 0; i < plat::ListGetCount(list); ++i)
      if (plat::ListGetText(list, i) == text) return i;
    return -1;
  }
  void Pick(plat::WindowId dialog, const std::string& entry) {
    const int index = EntryIndex(dialog, entry);
    ASSERT_GE(index, 0) << entry;
    plat::test::SelectListEntry(Item(dialog, kNewGameTileSetList), index);
    plat::ProcessPendingMessages();
  }

  // The entries of a level defaults file, key to value.
  static std::map<std::string, int32_t> LevelEntries(const std::string& file) {
    const Bytes bytes = ReadFile(file);
    plat::MemorySource source(bytes);
    LevelDefaults defaults;
    defaults.ReadFrom(source);
    std::map<std::string, int32_t> entries;
    for (int32_t i = 0; i < defaults.Count(); ++i) entries[defaults.At(i)->key] = defaults.At(i)->value;
    return entries;
  }

  // Whether any pixel of the dialog's surface inside `rect` has exactly `color`.
  static bool AnyPixel(plat::WindowId dialog, const plat::Rect& rect, plat::Color color) {
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x)
        if (plat::test::SurfacePixel(dialog, x, y) == color) return true;
    return false;
  }
  static plat::Rect SampleHalf(plat::WindowId dialog, bool upper) {
    return plat::MapDialogRect(dialog, plat::Rect{kNewGameSampleLeft, upper ? kNewGameSampleTop : kNewGameSampleMiddle,
                                                  kNewGameSampleRight,
                                                  upper ? kNewGameSampleMiddle : kNewGameSampleBottom});
  }

  GameChoices setup_;
  plat::WindowId owner_ = plat::kNoWindow;
  std::vector<std::string> boxes_;
  std::vector<std::string> sounds_;

 private:
  static Text_TileTopper* Face(const std::string& text, plat::Color color) {
    auto* face = new Text_TileTopper();
    face->SetText(text.c_str());
    face->SetTextColor(color);
    return face;
  }
};
