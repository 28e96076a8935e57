#pragma once

#include <chrono>
#include <thread>

namespace quillon {

// Elapsed time and short waits for loops that poll (the ICMP probe). Tests put in a clock
// whose waits only advance its reading, so a five-second probe runs in no time.
class TickClock {
 public:
  virtual ~TickClock() = default;
  // A monotonic reading; only differences between readings mean anything.
  virtual std::chrono::milliseconds now() = 0;
  // Waits about `duration`.
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The machine's monotonic clock and real waits.
class SteadyTickClock final : public TickClock {
 public:
  std::chrono::milliseconds now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
  void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// A clock that stands still except when waited on: each wait advances it by its duration.
class SimulatedTickClock final : public TickClock {
 public:
  std::chrono::milliseconds now() override { return now_; }
  void sleep(std::chrono::milliseconds duration) override { now_ += duration; }
  void advance(std::chrono::milliseconds duration) { now_ += duration; }

 private:
  std::chrono::milliseconds now_{0};
};

}  // namespace quillon
