#include "framework/async/internal/timeline_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zarn::Core::Asyncs::Internal {

std::uint64_t CurrentTime::GetTime(TimeMode mode) const {
  switch (mode) {
    case TimeMode::Scaled:
      return time;
    case TimeMode::Unscaled:
      return unscaledTime;
    case TimeMode::Frames:
      return frame;
    case TimeMode::None:
      break;
  }
  return 0;
}

std::uint64_t CurrentTime::FromSeconds(float seconds) {
  const float units = seconds * static_cast<float>(timeResolution);
  if (std::isnan(units)) return 0;
  // Every step in single precision. Exactly halfway goes to the even neighbour; anything else is
  // floor(units + 0.5) (ceil(units - 0.5) below zero), rounding of that sum included.
  float rounded;
  if (units - std::floor(units) == 0.5f) {
    rounded = std::nearbyint(units);  // the default rounding mode is to nearest, ties to even
  } else if (units >= 0.0f) {
    rounded = std::floor(units + 0.5f);
  } else {
    rounded = std::ceil(units - 0.5f);
  }
  // Out-of-range float to integer conversions are undefined: saturate instead.
  constexpr float kTwoTo63 = 9223372036854775808.0f;
  constexpr float kTwoTo64 = 18446744073709551616.0f;
  if (rounded >= kTwoTo64) return std::numeric_limits<std::uint64_t>::max();
  if (rounded >= kTwoTo63) return static_cast<std::uint64_t>(rounded);
  if (rounded < -kTwoTo63)
    return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
  // A negative count keeps the bits of its signed value.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
}

bool TimelineEntry::IsExpired(const CurrentTime& now) const {
  if (mode != TimeMode::Scaled && mode != TimeMode::Unscaled && mode != TimeMode::Frames)
    return true;
  return now.GetTime(mode) >= _state.expire.GetTime(mode);
}

TimelineInternal::EntryPtr TimelineInternal::Post(long long frames,
                                                  engine::Delegate<void()> action) {
  return Append(
      std::make_shared<TimelineEntryVoid>(TimeMode::Frames, StateFor(frames), std::move(action)));
}

TimelineInternal::EntryPtr TimelineInternal::Post(float delay, engine::Delegate<void()> action,
                                                  bool unscaled) {
  return Append(std::make_shared<TimelineEntryVoid>(GetTimeMode(unscaled), StateFor(delay),
                                                    std::move(action)));
}

TimelineEntryState TimelineInternal::StateFor(long long frames) const {
  return TimelineEntryState(_time, frames > 0 ? static_cast<std::uint64_t>(frames) : 0);
}

TimelineEntryState TimelineInternal::StateFor(float delay) const {
  // Negative and NaN delays count as 0. A delay too long for the clock stops just short of where
  // the deadline would wrap round to the past (and so be due at once): it is, in effect, never due.
  std::uint64_t units = delay > 0.0f ? CurrentTime::FromSeconds(delay) : 0;
  const std::uint64_t headroom =
      std::numeric_limits<std::uint64_t>::max() - std::max(_time.time, _time.unscaledTime);
  units = std::min(units, headroom);
  return TimelineEntryState(_time, units);
}

TimelineInternal::EntryPtr TimelineInternal::Append(EntryPtr entry) {
  _entries.push_back(entry);
  return entry;
}

void TimelineInternal::Restart() {
  _time = CurrentTime();
  _entries.clear();
}

void TimelineInternal::Update(const CurrentTime& delta) {
  _time = _time + delta;
  for (std::size_t index = _entries.size(); index-- > 0;) {
    if (index >= _entries.size()) continue;  // a callback emptied the list
    const EntryPtr entry = _entries[index];
    if (entry->cancelled) {
      _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (entry->IsExpired(_time)) {
      _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
      entry->Invoke();
    }
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
