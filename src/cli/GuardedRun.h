#pragma once

#include <exception>
#include <iostream>
#include <new>

#include "cli/Commands.h"

namespace quillon::cli {

// Runs the chosen command so that nothing escapes it: an exception (memory running out, a
// file system fault) becomes a one-line message on standard error and exit kExitBadInput,
// never an abort. Without a command, kExitBadInput.
inline int runGuarded(const CommandAction& run) noexcept {
  try {
    return run ? run() : kExitBadInput;
  } catch (const std::bad_alloc&) {
    std::cerr << "error: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "error: unexpected failure\n";
  }
  return kExitBadInput;
}

}  // namespace quillon::cli
