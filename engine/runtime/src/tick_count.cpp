#include "engine/runtime/tick_count.h"

#include <chrono>

namespace engine {
namespace {

// Taken at load time, so the count starts near zero at start-up rather than at first use.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

std::int32_t TickCount() {
  const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
  return WrapTickCount(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace engine
