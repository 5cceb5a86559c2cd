#pragma once

#include <chrono>
#include <functional>

#include "engine/core/time.h"

namespace engine::detail {

// The clocks of one engine (see Time).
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
};

}  // namespace engine::detail
