#pragma once

#include <chrono>

namespace quillon {

// The local date, injectable where a date is shown or written.
struct LocalDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDate today() const = 0;
};

// The machine's local date.
class SystemClock final : public Clock {
 public:
  LocalDate today() const override;
};

// A clock that always tells the same date (tests, reproducible command-line runs).
class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalDate date) : date_(date) {}
  LocalDate today() const override { return date_; }

 private:
  LocalDate date_;
};

}  // namespace quillon
