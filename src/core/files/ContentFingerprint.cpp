/*
 * Reduces a byte stream to its length and a 64-bit hash by mixing it eight bytes at a time. Bytes
 * that do not yet fill a word wait in tail_ between writes, so the result does not depend on how
 * the stream was split.
 */
#include "core/files/ContentFingerprint.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;

std::uint64_t loadWord(const void* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

void FingerprintSink::mix(std::uint64_t word) {
  state_ = (state_ ^ word) * kMultiplier;
  state_ ^= state_ >> 29;
}

void FingerprintSink::write(std::string_view bytes) {
  length_ += bytes.size();
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  // Writes "abc" then "defghij" leave a 3-byte tail, take 5 more to mix one word, and keep "ij" as
  // the new tail.
  if (tailSize_ > 0) {
    const std::size_t take = std::min(left, sizeof tail_ - tailSize_);
    std::memcpy(tail_ + tailSize_, at, take);
    tailSize_ += take;
    at += take;
    left -= take;
    if (tailSize_ < sizeof tail_) return;
    mix(loadWord(tail_));
    tailSize_ = 0;
  }
  for (; left >= 8; at += 8, left -= 8)
    mix(loadWord(at));
  std::memcpy(tail_, at, left);
  tailSize_ = left;
}

ContentFingerprint FingerprintSink::fingerprint() const {
  // The last partial word, zero-filled, and the length, so that trailing NULs count.
  FingerprintSink end = *this;
  unsigned char last[8] = {};
  std::memcpy(last, tail_, tailSize_);
  end.mix(loadWord(last));
  end.mix(length_);
  return {length_, end.state_};
}

}  // namespace quillon
