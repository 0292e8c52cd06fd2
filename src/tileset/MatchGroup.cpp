#include "tileset/MatchGroup.h"

#include <new>

#include "base/BinaryIO.h"
#include "base/Arena.h"

namespace {
constexpr int32_t kMaxStoredCount = 32767;

// Adds b to a's partners unless it is there already; false when the list cannot grow.
bool AddPartnerOnce(TileTopper* a, TileTopper* b) { return a->HasPartner(b) != 0 || a->AddPartner(b) == 0; }
}  // namespace

MatchGroup::MatchGroup(int32_t sides, Arena* arena) : arena_(arena) {
  if (sides > 2) {
    sides_ = new (std::nothrow) Side[static_cast<size_t>(sides)];
    if (sides_ == nullptr) {
      sides_ = twoSides_;
      return;
    }
  }
  sideCount_ = sides > 0 ? sides : 0;
}

MatchGroup::~MatchGroup() {
  for (int32_t s = sideCount_ - 1; s >= 0; --s) {
    Side& side = sides_[s];
    for (int32_t i = side.Count() - 1; i >= 0; --i) TileTopper::Destroy(side.At(i));
  }
  for (int32_t s = sideCount_ - 1; s >= 0; --s) sides_[s].Clear();
  if (sides_ != twoSides_) delete[] sides_;
}

int MatchGroup::ReadFrom(plat::ByteSource& file) {
  int16_t sideCount;
  if (!bio::ReadI16(file, &sideCount)) return kReadError;
  if (sideCount != 2) return kReadBadFormat;
  for (int32_t s = 0; s < 2; ++s) {
    Side* side = SideAt(s);
    if (side == nullptr) return kReadNoMemory;
    int16_t count;
    if (!bio::ReadI16(file, &count)) return kReadError;
    // In an arena, the side's list gets room for its faces there, when the source holds bytes enough
    // for that many (each face takes at least its type code's two); else it grows as usual.
    size_t held = 0;
    file.Held(&held);
    if (arena_ != nullptr && count > 0 && static_cast<size_t>(count) * 2 <= held)
      side->UseStorage(arena_->AllocateArray<TileTopper*>(static_cast<size_t>(count)), count);
    for (int32_t i = 0; i < count; ++i) {
      TileTopper* face = TileTopper::WithTypeCodeReadFrom(file, arena_);
      if (face == nullptr) return kReadError;
      if (side->Append(face) != 0) {
        TileTopper::Destroy(face);
        return kReadNoMemory;
      }
    }
  }
  return 0;
}

int MatchGroup::WriteTo(plat::ByteSink& file) const {
  if (!bio::WriteI16(file, sideCount_)) return kWriteFailed;
  for (int32_t s = 0; s < sideCount_; ++s) {
    const Side* side = SideAt(s);
    // A count that does not fit its 16-bit field would write a file that reads back differently.
    if (side == nullptr || side->Count() > kMaxStoredCount) return kWriteFailed;
    if (!bio::WriteI16(file, side->Count())) return kWriteFailed;
    for (int32_t i = 0; i < side->Count(); ++i) {
      const TileTopper* face = side->At(i);
      if (face == nullptr || face->TypeCode() == 0) return kWriteFailed;
      if (!bio::WriteI16(file, face->TypeCode()) || face->WriteTo(file) != 0) return kWriteFailed;
    }
  }
  return 0;
}

int32_t MatchGroup::FaceCount() const {
  int32_t count = 0;
  for (int32_t s = 0; s < sideCount_; ++s) {
    const Side* side = SideAt(s);
    if (side != nullptr) count += side->Count();
  }
  return count;
}

int32_t MatchGroup::RowCount() const { return sideCount_ > 0 ? FaceCount() / sideCount_ : 0; }

TileTopper* MatchGroup::FaceAt(int32_t index) const {
  const Side* side0 = SideAt(0);
  const Side* side1 = SideAt(1);
  if (side0 == nullptr || side1 == nullptr || index < 0) return nullptr;
  if (index < side0->Count()) return side0->At(index);
  return side1->At(index - side0->Count());
}

TileTopper* MatchGroup::FaceOfRow(int32_t row, int32_t side) const {
  const Side* s = SideAt(side);
  return s != nullptr ? s->At(row) : nullptr;
}

int MatchGroup::AddFace(int32_t side, TileTopper* face) {
  Side* s = SideAt(side);
  if (s == nullptr) return kAddNoSide;
  return s->Append(face) == 0 ? 0 : kAddNoMemory;
}

int MatchGroup::LinkSides() {
  Side* side0 = SideAt(0);
  Side* side1 = SideAt(1);
  if (side0 == nullptr || side1 == nullptr) return kLinkNoSide;
  if (!side0->Contains(nullptr) && !side1->Contains(nullptr)) {
    // Every face of one side matches every face of the other: marking each face with its group and
    // side says so in time linear in the faces, however large the sides.
    for (int32_t i = 0; i < side0->Count(); ++i) side0->At(i)->LinkInGroup(this, 0);
    for (int32_t j = 0; j < side1->Count(); ++j) side1->At(j)->LinkInGroup(this, 1);
    return 0;
  }
  // A missing face ends linking where the walk over the pairs meets it; the pairs before it stay.
  for (int32_t i = side0->Count() - 1; i >= 0; --i) {
    for (int32_t j = side1->Count() - 1; j >= 0; --j) {
      TileTopper* a = side0->At(i);
      TileTopper* b = side1->At(j);
      if (a == nullptr || b == nullptr) return kLinkNoFace;
      if (!AddPartnerOnce(a, b)) return kLinkSide0Full;
      if (!AddPartnerOnce(b, a)) return kLinkSide1Full;
    }
  }
  return 0;
}

int MatchGroup::LinkRows() {
  if (SideAt(0) == nullptr || SideAt(1) == nullptr) return kLinkNoSide;
  for (int32_t row = 0; row < RowCount(); ++row) {
    TileTopper* a = FaceOfRow(row, 0);
    TileTopper* b = FaceOfRow(row, 1);
    if (a == nullptr || b == nullptr) return kLinkNoFace;
    // The row's side-0 face names the row, as the group's address names a group.
    a->LinkInGroup(a, 0);
    b->LinkInGroup(a, 1);
  }
  return 0;
}

int MatchGroup::FirstPair(TileTopper** first0, TileTopper** first1) const {
  *first0 = nullptr;
  *first1 = nullptr;
  const Side* side0 = SideAt(0);
  if (side0 == nullptr) return kPairSide0Missing;
  const Side* side1 = SideAt(1);
  if (side1 == nullptr) return kPairSide1Missing;
  TileTopper* a = side0->At(0);
  TileTopper* b = side1->At(0);
  if (a == nullptr || b == nullptr) return kPairSide0Missing;
  *first0 = a;
  *first1 = b;
  return 0;
}

int MatchGroup::DealRows(int32_t n, PtrVector<TileTopper>* faces) const {
  if (n < 0) n = RowCount();
  for (int32_t k = n - 1; k >= 0; --k) {
    int status = DealRow(k, faces);
    if (status != 0) return status;
  }
  return 0;
}

int MatchGroup::DealRow(int32_t row, PtrVector<TileTopper>* faces) const {
  for (int32_t s = sideCount_ - 1; s >= 0; --s) {
    TileTopper* face = FaceOfRow(row, s);
    if (face == nullptr) return kDealNoFace;
    if (faces->Append(face) != 0) return kDealListFull;
  }
  return 0;
}
