#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/time.h"
#include "engine/runtime/date_time.h"

namespace engine::detail {

// The clocks of one engine (see Time and SystemClock).
struct ClockState {
  int frame = 0;
  double time = 0.0;
  double delta = 0.0;
  double unscaledTime = 0.0;
  double unscaledDelta = 0.0;
  double fixedTime = 0.0;
  double fixedDelta = Clocks::kDefaultFixedDeltaTime;
  double timeScale = 1.0;
  double maxDelta = Clocks::kDefaultMaxDeltaTime;
  bool inFixedStep = false;
  std::function<double()> realtimeSource;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  // The wall clock's fake (SystemClock::SetForTests), and where it and the tick count stood when
  // it was set: the tick count follows the fake from there.
  std::function<DateTime()> fakeNow;
  DateTime fakeStart;
  std::int64_t tickCountAtFake = 0;
};

}  // namespace engine::detail
