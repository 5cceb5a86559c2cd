#include "toolkit/utils/independent_time.h"

#include <ctime>

#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"

namespace Zarn::CoreUtils::Sources::Core {

namespace chrono = std::chrono;

std::int32_t SystemIndependentClock::TickCount() const {
  const auto sinceStart =
      chrono::duration_cast<chrono::milliseconds>(chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sinceStart.count()));
}

LocalTime SystemIndependentClock::LocalNow() const {
  const auto now = chrono::system_clock::now();
  const std::time_t seconds = chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto utc = chrono::time_point_cast<TimeTicks>(now).time_since_epoch();
  return LocalTime(utc + chrono::seconds(local.tm_gmtoff));
}

IndependentTimeHelper::IndependentTimeHelper(std::shared_ptr<const IIndependentClock> clock)
    : _clock(std::move(clock)) {}

void IndependentTimeHelper::Install(engine::Engine& engine) {
  engine.context().Emplace<IndependentTimeHelper>();
}

IndependentTimeHelper& IndependentTimeHelper::Default() {
  return engine::EngineContext::Required().Get<IndependentTimeHelper>();
}

IndependentTime IndependentTimeHelper::GetIndependentTime() const {
  const LocalTime now = _clock->LocalNow() + chrono::days(timeCheckOffset);
  return {_clock->TickCount(), now.time_since_epoch().count() + kTicksFromYearOneTo1970};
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
