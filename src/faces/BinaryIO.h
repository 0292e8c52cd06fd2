#pragma once

// Little-endian reading and writing of the fixed-size fields of the binary file formats. Each read
// returns false on a short read (the output is then left unchanged); each write false on a short write.

#include <cstdint>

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
  *out = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  return true;
}

inline bool ReadU16(plat::ByteSource& in, uint16_t* out) {
  uint8_t b[2];
  if (in.Read(b, 2) != 2) return false;
  *out = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

inline bool ReadI32(plat::ByteSource& in, int32_t* out) {
  uint8_t b[4];
  if (in.Read(b, 4) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

inline bool ReadU32(plat::ByteSource& in, uint32_t* out) {
  int32_t v;
  if (!ReadI32(in, &v)) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

inline bool WriteBytes(plat::ByteSink& out, const void* data, size_t n) { return out.Write(data, n) == n; }

inline bool WriteU8(plat::ByteSink& out, uint8_t v) { return WriteBytes(out, &v, 1); }

inline bool WriteI16(plat::ByteSink& out, int32_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
  return WriteBytes(out, b, 2);
}

inline bool WriteI32(plat::ByteSink& out, uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                        static_cast<uint8_t>((v >> 16) & 0xFF), static_cast<uint8_t>((v >> 24) & 0xFF)};
  return WriteBytes(out, b, 4);
}

}  // namespace bio
