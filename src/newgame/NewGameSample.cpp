// The sample of the chosen level: the two faces of the row that the level adds last, drawn straight
// into the dialog below the level controls once the dialog is on the screen.

#include <memory>

#include "faces/TileTopper.h"
#include "newgame/NewGameDialog.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "resources/NewGameDialogTemplate.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

plat::Rect DialogUnits(int left, int top, int right, int bottom) {
  return plat::Rect{left, top, right, bottom};
}

}  // namespace

// The sample waits for the dialog's first frame: the dialog shows without paying for the faces' fonts.
void NewGameDialog::PostRefreshSample() {
  plat::PostMessageAfterFirstFrame(dialog_, plat::kMsgCommand, static_cast<plat::WParam>(kRefreshSample), 0);
}

void NewGameDialog::DrawLevelSample(bool animated) {
  const TileSet* tileSet = setup_->loadedTileSet;
  // The pair of the level's last row: with one face a side, the first face of each side of its group.
  TileTopper* first = tileSet != nullptr ? tileSet->FaceOfRow(setup_->level - 1, 0) : nullptr;
  TileTopper* second = tileSet != nullptr ? tileSet->FaceOfRow(setup_->level - 1, 1) : nullptr;
  const plat::Rect area = plat::MapDialogRect(
      dialog_, DialogUnits(kNewGameSampleLeft, kNewGameSampleTop, kNewGameSampleRight, kNewGameSampleBottom));
  const plat::Rect upper = plat::MapDialogRect(
      dialog_, DialogUnits(kNewGameSampleLeft, kNewGameSampleTop, kNewGameSampleRight, kNewGameSampleMiddle));
  const plat::Rect lower = plat::MapDialogRect(
      dialog_,
      DialogUnits(kNewGameSampleLeft, kNewGameSampleMiddle, kNewGameSampleRight, kNewGameSampleBottom));

  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(dialog_);
  if (!dc) return;
  dc->FillRect(area, plat::Brush{plat::DialogFaceColor(), false});
  if (first == nullptr && second == nullptr) return;
  // Each face draws only inside its half of the sample.
  const auto draw = [&](TileTopper* face, const plat::Rect& place) {
    if (face == nullptr) return;
    plat::ClipTo clip(dc.get(), place);
    if (animated)
      face->DrawAnimated(dc.get(), place);
    else
      face->Draw(dc.get(), place);
  };
  draw(first, upper);
  draw(second, lower);
}

void NewGameDialog::SampleDoubleClicked(int32_t x, int32_t y) {
  const plat::Rect area = plat::MapDialogRect(
      dialog_, DialogUnits(kNewGameSampleLeft, kNewGameSampleTop, kNewGameSampleRight, kNewGameSampleBottom));
  if (!area.Contains(x, y)) return;
  DrawLevelSample(true);
  const TileSet* tileSet = setup_->loadedTileSet;
  TileTopper* second = tileSet != nullptr ? tileSet->FaceOfRow(setup_->level - 1, 1) : nullptr;
  if (second != nullptr) second->PlaySound();
  PostRefreshSample();
}
