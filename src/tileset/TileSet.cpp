#include "tileset/TileSet.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/BinaryIO.h"

namespace {
constexpr int32_t kMaxStoredCount = 32767;
// Bytes read at a time when the source cannot tell its size, so that a damaged length never makes
// one huge allocation up front.
constexpr size_t kAboutChunk = 64 * 1024;

char* CopyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Reads exactly `length` bytes of about text into a new NUL-terminated buffer. Returns 0, 1 (no memory)
// or 2 (the source holds fewer bytes; nothing is allocated when it can tell so beforehand).
int ReadAboutText(plat::ByteSource& file, size_t length, char** out) {
  size_t remaining = file.Remaining();
  if (remaining != SIZE_MAX && length > remaining) return 2;
  size_t capacity = remaining != SIZE_MAX ? length : (length < kAboutChunk ? length : kAboutChunk);
  char* text = static_cast<char*>(std::malloc(capacity + 2));
  if (text == nullptr) return 1;
  size_t got = 0;
  while (got < length) {
    if (got == capacity) {
      size_t grown = capacity * 2 < length ? capacity * 2 : length;
      char* bigger = static_cast<char*>(std::realloc(text, grown + 2));
      if (bigger == nullptr) {
        std::free(text);
        return 1;
      }
      text = bigger;
      capacity = grown;
    }
    size_t n = file.Read(text + got, capacity - got);
    if (n == 0) {
      std::free(text);
      return 2;
    }
    got += n;
  }
  text[length] = '\0';
  *out = text;
  return 0;
}
}  // namespace

TileSet::TileSet() : aboutText_(CopyText("", 0)) {}

TileSet::~TileSet() {
  for (int32_t i = groups_.Count() - 1; i >= 0; --i) DestroyGroup(groups_.At(i));
  std::free(aboutText_);
  groups_.Clear();
}

int TileSet::ReadFrom(plat::ByteSource& file) {
  int16_t marker;
  if (!bio::ReadI16(file, &marker)) return kReadError;
  int32_t groupCount = marker;
  if (marker >= 0) {
    if (aboutText_ == nullptr) {
      aboutText_ = CopyText("", 0);
      if (aboutText_ == nullptr) return kReadNoMemory;
    }
  } else {
    int16_t ignored16;
    int32_t ignored32, reserved, aboutLength;
    if (!bio::ReadI16(file, &ignored16)) return kReadError;
    if (!bio::ReadI32(file, &flags_)) return kReadError;
    if (!bio::ReadI32(file, &ignored32) || !bio::ReadI32(file, &reserved)) return kReadError;
    if (reserved != 0) return kReadBadFormat;
    if (!bio::ReadI32(file, &aboutLength)) return kReadError;
    if (aboutLength < 0) return kReadError;
    char* about = nullptr;
    int status = ReadAboutText(file, static_cast<size_t>(aboutLength), &about);
    if (status != 0) return status;
    std::free(aboutText_);
    aboutText_ = about;
    int16_t count;
    if (!bio::ReadI16(file, &count)) return kReadError;
    groupCount = count;
  }
  for (int32_t g = 0; g < groupCount; ++g) {
    MatchGroup* group = arena_.Make<MatchGroup>(2, &arena_);
    if (group == nullptr) return kReadNoMemory;
    if (group->SideCount() != 2) {
      DestroyGroup(group);
      return kReadNoMemory;
    }
    int status = group->ReadFrom(file);
    if (status != 0) {
      DestroyGroup(group);
      return status;
    }
    if (groups_.Append(group) != 0) {
      DestroyGroup(group);
      return kReadNoMemory;
    }
  }
  return 0;
}

void TileSet::DestroyGroup(MatchGroup* group) {
  if (group != nullptr && arena_.Holds(group)) {
    group->~MatchGroup();
  } else {
    delete group;
  }
}

int TileSet::WriteTo(plat::ByteSink& file) const {
  const char* about = aboutText_ != nullptr ? aboutText_ : "";
  size_t aboutLength = std::strlen(about);
  if (groups_.Count() > kMaxStoredCount || aboutLength > INT32_MAX) return kWriteFailed;
  bool ok = bio::WriteI16(file, -1) && bio::WriteI16(file, 0) &&
            bio::WriteI32(file, flags_) && bio::WriteI32(file, 0) &&
            bio::WriteI32(file, 0) && bio::WriteU32(file, static_cast<uint32_t>(aboutLength)) &&
            bio::WriteBytes(file, about, aboutLength) && bio::WriteI16(file, groups_.Count());
  if (!ok) return kWriteFailed;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr || group->WriteTo(file) != 0) return kWriteFailed;
  }
  return 0;
}

int32_t TileSet::FaceCount() const {
  int32_t count = 0;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group != nullptr) count += group->FaceCount();
  }
  return count;
}

TileTopper* TileSet::FaceAt(int32_t index) const {
  if (index < 0) return nullptr;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) continue;
    int32_t count = group->FaceCount();
    if (index < count) return group->FaceAt(index);
    index -= count;
  }
  return nullptr;
}

int TileSet::SetAboutText(const char* text) {
  char* copy = CopyText(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
  if (copy == nullptr) return kNoMemory;
  std::free(aboutText_);
  aboutText_ = copy;
  return 0;
}

int TileSet::AppendGroup(MatchGroup* group) {
  if (group == nullptr) return kNoMemory;
  return groups_.Append(group) == 0 ? 0 : kNoMemory;
}

int TileSet::HasStrokeFaces() const {
  // The flat index order, walked group by group rather than through FaceAt, which starts from the
  // first group every time.
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) continue;
    for (int32_t i = 0; i < group->FaceCount(); ++i) {
      const TileTopper* face = group->FaceAt(i);
      if (face != nullptr && face->TypeCode() == kTypeCodeStroke) return 1;
    }
  }
  return 0;
}

int TileSet::DealLevel(int32_t level, PtrVector<TileTopper>* faces) const {
  int32_t rows = level;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    if (group == nullptr) return 0;
    if (rows >= 0) {
      int32_t n = group->RowCount();
      if (rows <= n) return group->DealRows(rows, faces);
      if (group->DealRows(n, faces) != 0) return kDealGroupFailed;
      rows -= n;
    } else if (group->DealRows(-1, faces) != 0) {
      return kDealGroupFailed;
    }
  }
  return rows > 0 ? kDealTooFewRows : 0;
}
