#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/ByteSink.h"

namespace quillon {

// A short summary of a streamed text: its length and a 64-bit hash of its bytes. Two texts
// with the same fingerprint are taken as equal; the editor compares the document it would
// write with the one it loaded this way, without holding either in memory. The hash takes the
// text eight bytes at a time, whatever pieces it comes in.
struct ContentFingerprint {
  std::uint64_t length = 0;
  std::uint64_t hash = 0;

  friend bool operator==(const ContentFingerprint&, const ContentFingerprint&) = default;
};

// A sink that keeps nothing but the fingerprint of what it is given.
class FingerprintSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override;
  ContentFingerprint fingerprint() const;

 private:
  void mix(std::uint64_t word);

  std::uint64_t length_ = 0;
  std::uint64_t state_ = 0x243f6a8885a308d3ULL;
  unsigned char tail_[8] = {};  // bytes not yet making a whole word
  std::size_t tailSize_ = 0;
};

}  // namespace quillon
