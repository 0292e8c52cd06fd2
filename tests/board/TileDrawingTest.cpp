#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "faces/Stroke.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"

using boardtest::BoardWindow;
using boardtest::Cell;

namespace {

constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Color kBlack = plat::Rgb(0, 0, 0);
constexpr plat::Color kBlue = plat::Rgb(0, 0, 255);
constexpr plat::Color kYellow = plat::Rgb(255, 255, 0);
constexpr plat::Color kShadow = plat::Rgb(129, 129, 129);
constexpr plat::Color kSelectionFrame = plat::Rgb(121, 121, 255);

std::unique_ptr<Text_TileTopper> TextFace(const char* text, plat::Color color = kBlack) {
  auto face = std::make_unique<Text_TileTopper>();
  face->SetText(text);
  face->SetTextColor(color);
  return face;
}

// Counts the pixels of one colour inside a rectangle of the board window.
int CountPixels(const BoardWindow& window, const plat::Rect& r, plat::Color color) {
  int count = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x)
      if (window.Pixel(x, y) == color) ++count;
  return count;
}

class TileDrawing : public ::testing::Test {
 protected:
  TileDrawing() : window_(400, 300) {
    game_.AttachWindow(window_.id());
    screen_.SetContext(&game_);
    window_.Route(&screen_);
  }
  Tile* Put(TileTopper* face, int32_t column, int32_t row) {
    Tile* tile = boardtest::NewTile(face);
    tile->SetRect(Cell(column, row, 84, 44));
    screen_.AddTile(tile);
    return tile;
  }
  void Repaint() {
    plat::InvalidateRect(window_.id(), nullptr, true);
    plat::UpdateWindow(window_.id());
  }

  boardtest::FakeTicks ticks_;
  BoardWindow window_;
  Game game_;
  Screen screen_;
};

TEST_F(TileDrawing, PlainTileHasWhiteFaceShadowFrameAndBlackText) {
  auto face = TextFace("W");
  Tile* tile = Put(face.get(), 1, 1);
  Repaint();
  const plat::Rect r = tile->GetRect();
  EXPECT_EQ(window_.Pixel(r.left + 2, r.top + 2), kWhite);
  EXPECT_EQ(window_.Pixel(r.right - 1, r.top + 10), kShadow);
  EXPECT_EQ(window_.Pixel(r.right - 2, r.top + 10), kShadow);
  EXPECT_EQ(window_.Pixel(r.left + 10, r.bottom - 1), kShadow);
  EXPECT_EQ(window_.Pixel(r.left + 10, r.bottom - 2), kShadow);
  // The inner shadow line starts one pixel in; the corner pixel stays white.
  EXPECT_EQ(window_.Pixel(r.left, r.bottom - 2), kWhite);
  EXPECT_GT(CountPixels(window_, r, kBlack), 0);
  EXPECT_EQ(CountPixels(window_, r, kYellow), 0);
  // Outside the tile the board's own background shows.
  EXPECT_EQ(window_.Pixel(r.right + 100, r.bottom + 100), plat::Rgb(0, 128, 0));
}

TEST_F(TileDrawing, SelectedTileTurnsBlueWithYellowTextAndABlueFrame) {
  auto face = TextFace("W");
  Tile* tile = Put(face.get(), 1, 1);
  Repaint();
  window_.ClickAt(tile);
  plat::UpdateWindow(window_.id());
  const plat::Rect r = tile->GetRect();
  EXPECT_EQ(window_.Pixel(r.left + 2, r.top + 2), kBlue);
  EXPECT_EQ(window_.Pixel(r.left + 10, r.top), kSelectionFrame);
  EXPECT_EQ(window_.Pixel(r.left, r.top + 10), kSelectionFrame);
  // The outer shadow lies outside the inverted area, the inner one is inverted with the face.
  EXPECT_EQ(window_.Pixel(r.right - 1, r.top + 10), kShadow);
  EXPECT_EQ(window_.Pixel(r.right - 2, r.top + 10), kShadow ^ kYellow);
  EXPECT_GT(CountPixels(window_, r, kYellow), 0);
  EXPECT_EQ(CountPixels(window_, r, kBlack), 0);

  // Deselecting repaints the tile as it was.
  window_.ClickAt(tile);
  plat::UpdateWindow(window_.id());
  EXPECT_EQ(window_.Pixel(r.left + 2, r.top + 2), kWhite);
  EXPECT_EQ(CountPixels(window_, r, kYellow), 0);
}

TEST_F(TileDrawing, RemovedTileLeavesTheBackground) {
  auto a = TextFace("A");
  auto b = TextFace("B");
  boardtest::Pair(a.get(), b.get());
  Tile* ta = Put(a.get(), 0, 3);
  Tile* tb = Put(b.get(), 1, 3);
  Repaint();
  const plat::Rect where = tb->GetRect();
  window_.ClickAt(ta);
  window_.ClickAt(tb);
  plat::UpdateWindow(window_.id());
  EXPECT_EQ(CountPixels(window_, where, plat::Rgb(0, 128, 0)), where.Width() * where.Height());
}

TEST_F(TileDrawing, AStrokeThatLeavesItsFaceIsCutOffAtTheTile) {
  // One step of 255 pixels from the left edge of a 64 by 64 face, 10 pixels down: without the clip
  // a line across this tile, the next one and the board.
  Stroke_TileTopper face;
  face.SetSize(64, 64);
  auto* stroke = new Stroke();
  stroke->startX = 0;
  stroke->startY = 10;
  stroke->color = kBlack;
  stroke->AppendStep(255, 0);
  stroke->ComputeEnd();
  ASSERT_EQ(face.AddStroke(stroke), 0);
  auto neighbour = TextFace("B", kBlue);
  Tile* tile = Put(&face, 1, 1);
  Put(neighbour.get(), 2, 1);
  const plat::Rect r = tile->GetRect();
  plat::Rect area = r;
  area.Inflate(-1, -1);
  const int32_t y = area.top + 10;
  const auto blackBeyond = [&](const std::function<plat::Color(int32_t, int32_t)>& pixel) {
    int black = 0;
    for (int32_t x = area.right; x < 400; ++x)
      if (pixel(x, y) == kBlack) ++black;
    return black;
  };

  Repaint();
  const auto onBoard = [&](int32_t x, int32_t py) { return window_.Pixel(x, py); };
  EXPECT_EQ(window_.Pixel(area.right - 1, y), kBlack) << "the stroke runs to the edge of the face's room";
  EXPECT_EQ(window_.Pixel(r.right - 1, y), kShadow) << "the tile's own edge stays";
  EXPECT_EQ(blackBeyond(onBoard), 0) << "nothing drawn on the next tile or the board";

  // Drawn stroke by stroke (a double click), the same.
  auto dc = plat::CreateMemoryContext(400, 300);
  EXPECT_EQ(tile->DrawAnimated(dc.get()), 0);
  const auto inMemory = [&](int32_t x, int32_t py) { return dc->GetPixel(x, py); };
  EXPECT_EQ(dc->GetPixel(area.right - 1, y), kBlack);
  EXPECT_EQ(blackBeyond(inMemory), 0);
  // The clip ends with the face: later drawing reaches the whole context again.
  dc->SetPixel(390, 290, kBlack);
  EXPECT_EQ(dc->GetPixel(390, 290), kBlack);
}

TEST_F(TileDrawing, FacelessTileSaysTile) {
  Tile* tile = Put(nullptr, 0, 0);
  auto dc = plat::CreateMemoryContext(200, 100);
  EXPECT_EQ(tile->Draw(dc.get()), 0);
  int black = 0;
  for (int32_t y = 0; y < 44; ++y)
    for (int32_t x = 0; x < 84; ++x)
      if (dc->GetPixel(x, y) == kBlack) ++black;
  EXPECT_GT(black, 0);
}

TEST_F(TileDrawing, SpokenSoundsFollowSelectionMatchAndStyleButNotMistakes) {
  game_.speakSounds = true;
  auto ka = TextFace("ka");
  auto kaPartner = TextFace("KA");
  auto ki = TextFace("ki");                        // same colours as ka: alike
  auto sa = TextFace("sa", plat::Rgb(255, 0, 0));  // another colour: a mistake
  boardtest::Pair(ka.get(), kaPartner.get());
  Tile* tKa = Put(ka.get(), 0, 0);
  Tile* tKaPartner = Put(kaPartner.get(), 1, 0);
  Tile* tKi = Put(ki.get(), 2, 0);
  Tile* tSa = Put(sa.get(), 0, 1);
  boardtest::SoundLog sounds;

  struct Step {
    Tile* tile;
    const char* expected;  // null: no sound
  };
  const Step steps[] = {
      {tKa, "ka"},         // select
      {tKa, nullptr},      // deselect
      {tKa, "ka"},         // select again
      {tKi, "ki"},         // alike: takes the selection
      {tSa, nullptr},      // mistake
      {tKa, "ka"},         // alike again
      {tKaPartner, "KA"},  // match
  };
  for (const Step& step : steps) {
    size_t before = sounds.names.size();
    window_.ClickAt(step.tile);
    if (step.expected == nullptr) {
      EXPECT_EQ(sounds.names.size(), before);
    } else {
      ASSERT_EQ(sounds.names.size(), before + 1) << step.expected;
      EXPECT_EQ(sounds.names.back(), step.expected);
    }
  }
  EXPECT_TRUE(tKa->IsRemoved());
  EXPECT_EQ(screen_.MistakeCount(), 1);
}

// A stroke face that names a sound speaks it as a text face does (KanaPairs: あ and ア both say a);
// one that names none stays silent.
TEST_F(TileDrawing, StrokeFacesSpeakTheSoundTheyName) {
  game_.speakSounds = true;
  auto stroke = [](int32_t styleKey, const char* sound) {
    auto face = std::make_unique<Stroke_TileTopper>();
    face->SetStyleKey(styleKey);
    face->SetSize(40, 40);
    face->SetSoundName(sound);
    return face;
  };
  auto hira = stroke(1, "a");
  auto kata = stroke(2, "a");
  auto silent = stroke(1, "");
  boardtest::Pair(hira.get(), kata.get());
  Tile* tHira = Put(hira.get(), 0, 0);
  Tile* tKata = Put(kata.get(), 1, 0);
  Tile* tSilent = Put(silent.get(), 2, 0);
  boardtest::SoundLog sounds;
  window_.ClickAt(tSilent);
  EXPECT_TRUE(sounds.names.empty());
  window_.ClickAt(tHira);  // alike: takes the selection
  window_.ClickAt(tKata);  // the match
  EXPECT_EQ(sounds.names, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(tHira->IsRemoved());
}

}  // namespace
