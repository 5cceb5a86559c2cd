/*
 * Paces frames against a running deadline, so a late wake-up shortens the next sleep instead of
 * adding up.
 */
#include "engine/present/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine {

void FramePacer::Wait(double frameSeconds) {
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::max(frameSeconds, 0.0)));
  _deadline += frame;
  const Clock::time_point now = Clock::now();
  // With 20 ms frames, 15 ms late is still caught up; 25 ms late starts afresh.
  if (_deadline + frame < now) {
    _deadline = now;  // too far behind to catch up
    return;
  }
  std::this_thread::sleep_until(_deadline);
}

}  // namespace engine
