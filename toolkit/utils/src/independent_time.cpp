#include "toolkit/utils/independent_time.h"

#include "engine/core/engine_context.h"
#include "engine/core/system_clock.h"
#include "engine/loop/engine.h"

namespace Zarn::CoreUtils::Sources::Core {

namespace chrono = std::chrono;

void IndependentTimeHelper::Install(engine::Engine& engine) {
  engine.context().Emplace<IndependentTimeHelper>();
}

IndependentTimeHelper& IndependentTimeHelper::Default() {
  return engine::EngineContext::Required().Get<IndependentTimeHelper>();
}

IndependentTime IndependentTimeHelper::GetIndependentTime() const {
  // DateTime counts the same 100-nanosecond units from the start of year 1. The days go onto the
  // count rather than the DateTime, which would refuse a day past the year 9999.
  const std::int64_t now = engine::SystemClock::Now().Ticks();
  return {engine::SystemClock::TickCount(),
          now + std::int64_t{timeCheckOffset} * engine::TimeSpan::kTicksPerDay};
}

ElapsedResult IndependentTimeHelper::IsEllapsedDays(const IndependentTime* a,
                                                    const IndependentTime* b, int days) {
  if (a == nullptr || b == nullptr) return ElapsedResult::Success;
  const auto dateA = chrono::floor<chrono::days>(a->time());
  const auto dateB = chrono::floor<chrono::days>(b->time());
  const auto between = (dateA - dateB).count();
  return between < days ? ElapsedResult::Fail : ElapsedResult::Success;
}

}  // namespace Zarn::CoreUtils::Sources::Core
