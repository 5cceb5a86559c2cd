#include "framework/async/internal/timeline_internal.h"

#include <cmath>
#include <cstdint>

namespace Zarn::Core::Asyncs::Internal {

std::uint64_t CurrentTime::GetTime(TimeMode mode) const {
  switch (mode) {
    case TimeMode::Scaled: return time;
    case TimeMode::Unscaled: return unscaledTime;
    case TimeMode::Frames: return frame;
    case TimeMode::None: break;
  }
  return 0;
}

std::uint64_t CurrentTime::FromSeconds(float seconds) {
  const float units = seconds * static_cast<float>(timeResolution);
  // nearbyint under the default rounding mode is round-half-to-even, in single precision here.
  const float rounded = std::nearbyintf(units);
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
}

bool TimelineEntry::IsExpired(const CurrentTime& now) const {
  if (mode != TimeMode::Scaled && mode != TimeMode::Unscaled && mode != TimeMode::Frames) return true;
  return now.GetTime(mode) >= state_.expire.GetTime(mode);
}

TimelineInternal::EntryPtr TimelineInternal::Post(long long frames, engine::Delegate<void()> action) {
  return Append(std::make_shared<TimelineEntryVoid>(TimeMode::Frames, StateFor(frames), std::move(action)));
}

TimelineInternal::EntryPtr TimelineInternal::Post(float delay, engine::Delegate<void()> action, bool unscaled) {
  return Append(std::make_shared<TimelineEntryVoid>(GetTimeMode(unscaled), StateFor(delay), std::move(action)));
}

TimelineEntryState TimelineInternal::StateFor(long long frames) const {
  return TimelineEntryState(time_, frames > 0 ? static_cast<std::uint64_t>(frames) : 0);
}

TimelineEntryState TimelineInternal::StateFor(float delay) const {
  return TimelineEntryState(time_, delay > 0.0f ? CurrentTime::FromSeconds(delay) : 0);
}

TimelineInternal::EntryPtr TimelineInternal::Append(EntryPtr entry) {
  entries_.push_back(entry);
  return entry;
}

void TimelineInternal::Restart() {
  time_ = CurrentTime();
  entries_.clear();
}

void TimelineInternal::Update(const CurrentTime& delta) {
  time_ = time_ + delta;
  for (std::size_t index = entries_.size(); index-- > 0;) {
    if (index >= entries_.size()) continue;  // a callback emptied the list
    const EntryPtr entry = entries_[index];
    if (entry->cancelled) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (entry->IsExpired(time_)) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
      entry->Invoke();
    }
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
