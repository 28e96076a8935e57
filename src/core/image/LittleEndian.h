#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// The device images are little-endian and written byte by byte, whatever the host.
using Bytes = std::vector<std::uint8_t>;

// Appends `value` in `width` bytes (1, 2 or 4), least significant byte first; higher bytes of
// `value` are dropped (a value is stored in the width of its field by keeping its low bytes).
inline void appendLe(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Writes `value` in `width` bytes at `offset` of `out`, which must be long enough.
inline void putLe(Bytes& out, std::size_t offset, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// Reads `width` bytes at `offset` as an unsigned little-endian value; the caller checks bounds.
inline std::uint32_t getLe(const Bytes& in, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | in[offset + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace quillon
