#pragma once

// Little-endian fields of the score file. Reads return false on a short read and leave the output as
// it was; writes return false when the sink took fewer bytes.

#include <cstdint>

#include "platform/ByteIO.h"

namespace scorefile {

inline bool ReadInt16(plat::ByteSource& in, int32_t* out) {
  uint8_t b[2];
  if (in.Read(b, 2) != 2) return false;
  *out = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  return true;
}

inline bool ReadInt32(plat::ByteSource& in, int32_t* out) {
  uint8_t b[4];
  if (in.Read(b, 4) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

// Writes the low 16 bits.
inline bool WriteInt16(plat::ByteSink& out, int32_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
  return out.Write(b, 2) == 2;
}

inline bool WriteInt32(plat::ByteSink& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  const uint8_t b[4] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>((u >> 8) & 0xFF),
                        static_cast<uint8_t>((u >> 16) & 0xFF), static_cast<uint8_t>((u >> 24) & 0xFF)};
  return out.Write(b, 4) == 4;
}

// True when the source certainly holds fewer than n bytes, so a count or length can be refused
// before anything is allocated for it.
inline bool CertainlyShorterThan(const plat::ByteSource& in, uint64_t n) {
  size_t left = in.Remaining();
  return left != SIZE_MAX && static_cast<uint64_t>(left) < n;
}

}  // namespace scorefile
