#include "newgame/LevelDefaults.h"

#include <new>

namespace {
bool ReadInt32(plat::ByteSource& in, int32_t* out) {
  uint8_t b[4];
  if (in.Read(b, 4) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

bool WriteInt(plat::ByteSink& out, int32_t v, size_t width) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4];
  for (size_t i = 0; i < width; ++i) b[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
  return out.Write(b, width) == width;
}

// Reads a key of n bytes in pieces, so that a length the data does not hold allocates nothing
// beyond what was read.
bool ReadKey(plat::ByteSource& in, int32_t n, std::string* key) {
  size_t left = in.Remaining();
  if (left != SIZE_MAX && left < static_cast<size_t>(n)) return false;
  std::string bytes;
  char piece[4096];
  size_t want = static_cast<size_t>(n);
  while (want > 0) {
    size_t now = want < sizeof piece ? want : sizeof piece;
    if (in.Read(piece, now) != now) return false;
    bytes.append(piece, now);
    want -= now;
  }
  // A key is a text: it ends at its first zero byte.
  key->assign(bytes.c_str());
  return true;
}
}  // namespace

LevelDefaults::~LevelDefaults() {
  for (int32_t i = entries_.Count() - 1; i >= 0; --i) delete entries_.At(i);
}

bool LevelDefaults::ReadFrom(plat::ByteSource& source) {
  uint8_t b[2];
  const size_t got = source.Read(b, 2);
  if (got != 2) return got == 0;  // an empty file holds no entries, and nothing was lost
  const int32_t count = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  for (int32_t k = 0; k < count; ++k) {
    int32_t nameLength = 0;
    std::string key;
    int32_t value = 0;
    if (!ReadInt32(source, &nameLength) || nameLength < 0) return false;
    if (!ReadKey(source, nameLength, &key)) return false;
    if (!ReadInt32(source, &value)) return false;
    if (Add(key, value) == nullptr) return false;
  }
  return plat::NothingLeft(source);
}

bool LevelDefaults::WriteTo(plat::ByteSink& sink) const {
  if (!WriteInt(sink, entries_.Count(), 2)) return false;
  for (int32_t k = 0; k < entries_.Count(); ++k) {
    const LevelDefaultEntry* entry = entries_.At(k);
    if (!WriteInt(sink, static_cast<int32_t>(entry->key.size()), 4)) return false;
    if (!entry->key.empty() && sink.Write(entry->key.data(), entry->key.size()) != entry->key.size())
      return false;
    if (!WriteInt(sink, entry->value, 4)) return false;
  }
  return true;
}

LevelDefaultEntry* LevelDefaults::Find(const std::string& key) const {
  for (int32_t i = entries_.Count() - 1; i >= 0; --i)
    if (entries_.At(i)->key == key) return entries_.At(i);
  return nullptr;
}

LevelDefaultEntry* LevelDefaults::Add(const std::string& key, int32_t value) {
  if (entries_.Count() >= kMaxLevelDefaults) return nullptr;
  LevelDefaultEntry* entry = new (std::nothrow) LevelDefaultEntry();
  if (entry == nullptr) return nullptr;
  entry->key = key;
  entry->value = value;
  if (entries_.Append(entry) != 0) {
    delete entry;
    return nullptr;
  }
  return entry;
}
