#pragma once

#include <cstdint>
#include <string_view>

#include "core/files/ByteSink.h"

namespace quillon {

// A short summary of a streamed text: its length and a 64-bit FNV-1a hash of its bytes. Two
// texts with the same fingerprint are taken as equal; the editor compares the document it
// would write with the one it loaded this way, without holding either in memory.
struct ContentFingerprint {
  std::uint64_t length = 0;
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a offset basis: the empty text

  friend bool operator==(const ContentFingerprint&, const ContentFingerprint&) = default;
};

// A sink that keeps nothing but the fingerprint of what it is given.
class FingerprintSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override;
  const ContentFingerprint& fingerprint() const { return print_; }

 private:
  ContentFingerprint print_;
};

}  // namespace quillon
