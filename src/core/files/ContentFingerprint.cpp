#include "core/files/ContentFingerprint.h"

namespace quillon {

void FingerprintSink::write(std::string_view bytes) {
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t hash = print_.hash;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  print_.hash = hash;
  print_.length += bytes.size();
}

}  // namespace quillon
