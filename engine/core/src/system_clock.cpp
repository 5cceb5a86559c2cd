#include "engine/core/system_clock.h"

#include <utility>

#include "clock_state.h"
#include "engine/core/engine_context.h"
#include "engine/runtime/machine_clock.h"

namespace engine {
namespace {

// The current engine's clocks while their wall clock is faked.
const detail::ClockState* Faked() {
  EngineContext* context = EngineContext::Current();
  if (context == nullptr || !context->clocks().fakeNow) return nullptr;
  return &context->clocks();
}

}  // namespace

DateTime SystemClock::Now() {
  if (const detail::ClockState* clocks = Faked()) return clocks->fakeNow();
  return MachineClock::Read().local;
}

DateTime SystemClock::UtcNow() {
  const MachineClock::Reading real = MachineClock::Read();
  if (const detail::ClockState* clocks = Faked())
    return clocks->fakeNow() - (real.local - real.utc);
  return real.utc;
}

std::int32_t SystemClock::TickCount() {
  const detail::ClockState* clocks = Faked();
  if (clocks == nullptr) return MachineClock::TickCount();
  const std::int64_t moved =
      (clocks->fakeNow().Ticks() - clocks->fakeStart.Ticks()) / TimeSpan::kTicksPerMillisecond;
  return WrapTickCount(clocks->tickCountAtFake + moved);
}

void SystemClock::SetForTests(std::function<DateTime()> now) {
  detail::ClockState& clocks = EngineContext::Required().clocks();
  if (now) {
    // Where the tick count stands now, fake or not, is where it goes on from.
    clocks.tickCountAtFake = TickCount();
    clocks.fakeStart = now();
  }
  clocks.fakeNow = std::move(now);
}

}  // namespace engine
