#pragma once

// Keeps a loop to real time: each wait sleeps until the next frame's deadline, a whole frame after
// the last one. A loop that fell more than a frame behind (a long load, a stopped debugger) starts
// over from now instead of rushing frames to catch up.

#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer() : _deadline(Clock::now()) {}

  // Waits for the deadline of the next frame of `frameSeconds`.
  void Wait(double frameSeconds);

 private:
  Clock::time_point _deadline;
};

}  // namespace engine
