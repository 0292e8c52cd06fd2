#pragma once

// Little-endian reading and writing of the fixed-size fields of the binary file formats (TileSets,
// scores, level defaults). Each read returns false on a short read (the output is then left
// unchanged); each write false on a short write.

#include <cstdint>
#include <string>

#include "platform/ByteIO.h"

namespace bio {

// Fields decoded in place from bytes already in memory.
inline int16_t I16At(const uint8_t* b) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

inline uint32_t U32At(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline bool ReadU8(plat::ByteSource& in, uint8_t* out) { return in.Read(out, 1) == 1; }

inline bool ReadI16(plat::ByteSource& in, int16_t* out) {
  uint8_t b[2];
  if (in.Read(b, 2) != 2) return false;
  *out = I16At(b);
  return true;
}

// A signed 16-bit field, widened.
inline bool ReadI16(plat::ByteSource& in, int32_t* out) {
  int16_t v;
  if (!ReadI16(in, &v)) return false;
  *out = v;
  return true;
}

inline bool ReadU16(plat::ByteSource& in, uint16_t* out) {
  uint8_t b[2];
  if (in.Read(b, 2) != 2) return false;
  *out = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

inline bool ReadU32(plat::ByteSource& in, uint32_t* out) {
  uint8_t b[4];
  if (in.Read(b, 4) != 4) return false;
  *out = U32At(b);
  return true;
}

inline bool ReadI32(plat::ByteSource& in, int32_t* out) {
  uint32_t v;
  if (!ReadU32(in, &v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

inline bool WriteBytes(plat::ByteSink& out, const void* data, size_t n) { return out.Write(data, n) == n; }

inline bool WriteU8(plat::ByteSink& out, uint8_t v) { return WriteBytes(out, &v, 1); }

// Writes the low 16 bits.
inline bool WriteI16(plat::ByteSink& out, int32_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
  return WriteBytes(out, b, 2);
}

inline bool WriteU32(plat::ByteSink& out, uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                        static_cast<uint8_t>((v >> 16) & 0xFF), static_cast<uint8_t>((v >> 24) & 0xFF)};
  return WriteBytes(out, b, 4);
}

inline bool WriteI32(plat::ByteSink& out, int32_t v) { return WriteU32(out, static_cast<uint32_t>(v)); }

// True when the source certainly holds fewer than n bytes, so that a count or length can be refused
// before anything is allocated for it.
inline bool CertainlyShorterThan(const plat::ByteSource& in, uint64_t n) {
  const size_t left = in.Remaining();
  return left != SIZE_MAX && static_cast<uint64_t>(left) < n;
}

// A text stored as its 32-bit length and that many bytes; it ends at its first zero byte. False (and
// *text unchanged) for a negative length or one the source does not hold. The bytes are read in pieces,
// so that a length the data does not hold allocates nothing beyond what was read.
inline bool ReadLengthPrefixedText(plat::ByteSource& in, std::string* text) {
  int32_t length = 0;
  if (!ReadI32(in, &length) || length < 0) return false;
  if (CertainlyShorterThan(in, static_cast<uint64_t>(length))) return false;
  std::string bytes;
  char piece[4096];
  size_t left = static_cast<size_t>(length);
  while (left > 0) {
    const size_t now = left < sizeof piece ? left : sizeof piece;
    if (in.Read(piece, now) != now) return false;
    bytes.append(piece, now);
    left -= now;
  }
  text->assign(bytes.c_str());
  return true;
}

// The length and the bytes of a text (no terminating zero).
inline bool WriteLengthPrefixedText(plat::ByteSink& out, const std::string& text) {
  if (!WriteI32(out, static_cast<int32_t>(text.size()))) return false;
  return text.empty() || WriteBytes(out, text.data(), text.size());
}

}  // namespace bio
