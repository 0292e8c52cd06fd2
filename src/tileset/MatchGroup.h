#pragma once

#include <cstdint>

#include "faces/TileTopper.h"
#include "platform/ByteIO.h"
#include "base/PtrVector.h"

class Arena;

// One match group: its sides, each a list of faces in file order. Every face of side 0 matches every
// face of side 1. The group owns its sides and faces; those it reads may be kept in an arena.
class MatchGroup {
 public:
  using Side = PtrVector<TileTopper>;

  // ReadFrom statuses.
  static constexpr int kReadNoMemory = 1;
  static constexpr int kReadError = 2;      // short read, or a face that could not be read
  static constexpr int kReadBadFormat = 4;  // side count not 2
  // WriteTo statuses.
  static constexpr int kWriteFailed = 2;
  // AddFace statuses.
  static constexpr int kAddNoMemory = 1;
  static constexpr int kAddNoSide = 2;
  // LinkSides statuses.
  static constexpr int kLinkNoSide = 1;
  static constexpr int kLinkNoFace = 4;
  static constexpr int kLinkSide0Full = 8;
  static constexpr int kLinkSide1Full = 16;
  // FirstPair statuses.
  static constexpr int kPairSide0Missing = 1;  // side 0 missing, or either first face missing
  static constexpr int kPairSide1Missing = 2;
  // DealRows statuses.
  static constexpr int kDealNoFace = 1;     // a face of a dealt row is missing
  static constexpr int kDealListFull = 32;  // the list of dealt faces cannot grow

  // A group of `sides` empty sides (the reader passes 2). The faces it reads, and its lists of them, are
  // placed in `arena` when one is given, which must outlive the group.
  explicit MatchGroup(int32_t sides = 2, Arena* arena = nullptr);
  // Destroys the faces from the last flat index to the first, then the sides from the last.
  ~MatchGroup();
  MatchGroup(const MatchGroup&) = delete;
  MatchGroup& operator=(const MatchGroup&) = delete;

  // Reads one group record; 0, 1, 2 or 4. Faces read before a failure stay in the group.
  int ReadFrom(plat::ByteSource& file);
  // Writes the group record (side count, then each side's count and face records); 0 or 2.
  int WriteTo(plat::ByteSink& file) const;

  int32_t SideCount() const { return sideCount_; }
  Side* SideAt(int32_t side) const { return side >= 0 && side < sideCount_ ? &sides_[side] : nullptr; }
  int32_t FaceCount() const;
  int32_t RowCount() const;  // FaceCount / SideCount (0 without sides)
  // Flat index: side 0's faces, then side 1's; null outside or when either side is missing.
  TileTopper* FaceAt(int32_t index) const;
  // Face `row` of side `side`, or null.
  TileTopper* FaceOfRow(int32_t row, int32_t side) const;
  // Appends a face the group then owns; 0, 1 (the face is not taken) or 2 when there is no such side.
  int AddFace(int32_t side, TileTopper* face);

  // Makes every face of side 0 and every face of side 1 partners of each other (no duplicates); 0, 1, or
  // for a missing face 4 (8 or 16 when a partner list cannot grow), with the pairs before it linked.
  int LinkSides();
  // Row by row: face k of side 0 and face k of side 1 are partners of each other and of no other
  // face of the group. The statuses of LinkSides (4 for a missing face, with the rows before it linked).
  int LinkRows();
  // The first face of side 0 and of side 1; 0, 1 or 2 (see above). Outputs are null on failure.
  int FirstPair(TileTopper** first0, TileTopper** first1) const;
  // Appends the faces of rows n - 1 down to 0 (side 1 before side 0) to `faces`, each to become one
  // Tile; n < 0: all. 0, kDealNoFace or kDealListFull, with the faces before the failure appended.
  int DealRows(int32_t n, PtrVector<TileTopper>* faces) const;
  // Appends the faces of one row (side 1 before side 0) to `faces`; the statuses of DealRows.
  int DealRow(int32_t row, PtrVector<TileTopper>* faces) const;

 private:
  Side twoSides_[2];         // the sides of a group of at most two sides, which every group read has
  Side* sides_ = twoSides_;  // else an array of their own
  int32_t sideCount_ = 0;
  Arena* arena_ = nullptr;
};
