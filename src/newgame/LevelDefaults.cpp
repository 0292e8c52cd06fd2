/*
 * Turns a byte stream into an owned list of keyed level values and back. Reading and writing share
 * one layout, a count followed by key and value records, so a change to one needs the same change
 * in the other.
 */
#include "newgame/LevelDefaults.h"

#include <new>

#include "base/BinaryIO.h"

LevelDefaults::~LevelDefaults() {
  for (int32_t i = entries_.Count() - 1; i >= 0; --i) delete entries_.At(i);
}

bool LevelDefaults::ReadFrom(plat::ByteSource& source) {
  uint8_t b[2];
  const size_t got = source.Read(b, 2);
  if (got != 2) return got == 0;  // an empty file holds no entries, and nothing was lost
  const int32_t count = bio::I16At(b);
  for (int32_t k = 0; k < count; ++k) {
    std::string key;
    int32_t value = 0;
    if (!bio::ReadLengthPrefixedText(source, &key)) return false;
    if (!bio::ReadI32(source, &value)) return false;
    if (Add(key, value) == nullptr) return false;
  }
  return plat::NothingLeft(source);
}

bool LevelDefaults::WriteTo(plat::ByteSink& sink) const {
  // The cap in Add keeps this count within 16 bits.
  if (!bio::WriteI16(sink, entries_.Count())) return false;
  for (int32_t k = 0; k < entries_.Count(); ++k) {
    const LevelDefaultEntry* entry = entries_.At(k);
    if (!bio::WriteLengthPrefixedText(sink, entry->key) || !bio::WriteI32(sink, entry->value)) return false;
  }
  return true;
}

LevelDefaultEntry* LevelDefaults::Find(const std::string& key) const {
  // Duplicate keys stay in the list, so with equal keys at 0 and 2 the backward search returns
  // entry 2.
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
    // The list did not take the entry, so the destructor would never reach it.
    delete entry;
    return nullptr;
  }
  return entry;
}
