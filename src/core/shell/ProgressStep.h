#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace quillon {

// How a long operation (reading or writing a line of hundreds of slaves) reports how far it
// got: called between steps with the steps done and the steps in all, it returns false when
// the operation is to stop. An empty function lets the operation run to its end.
using ProgressStep = std::function<bool(std::size_t done, std::size_t total)>;

// Thrown inside an operation whose ProgressStep asked it to stop; the operation catches it and
// reports that it was cancelled, never leaving half a result behind.
class OperationCancelled : public std::runtime_error {
 public:
  OperationCancelled() : std::runtime_error("cancelled") {}
};

// True when the operation may go on after `done` of `total` steps.
inline bool goOn(const ProgressStep& progress, std::size_t done, std::size_t total) {
  return !progress || progress(done, total);
}

}  // namespace quillon
