// One libFuzzer target; QUILLON_FUZZ_TARGET names its entry point.
#include <cstddef>
#include <cstdint>

#include "FuzzEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillon::fuzz::EntryPoint entry = quillon::fuzz::entryPoint(QUILLON_FUZZ_TARGET);
  entry(data, size);
  return 0;
}
