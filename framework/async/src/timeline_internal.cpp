#include "framework/async/internal/timeline_internal.h"

#include "framework/async/timeline.h"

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
  Append(*entry);
  entry->_self = entry;
  return entry;
}

void TimelineInternal::Append(TimelineNode& node) noexcept {
  TimelineLinks& links = node;
  links.prev = _list.prev;
  links.next = &_list;
  _list.prev->next = &links;
  _list.prev = &links;
  node._timeline = this;
  node._listed = true;
  ++_live;
}

void TimelineInternal::AddWait(TimelineFrameWait& wait) { Append(wait); }

void TimelineInternal::RemoveWait(TimelineFrameWait& wait) noexcept {
  if (wait._listed && wait._timeline == this) Detach(wait);
}

void TimelineInternal::Detach(TimelineNode& node) noexcept {
  TimelineLinks& links = node;
  for (Walk* walk = _walks; walk != nullptr; walk = walk->outer) {
    if (walk->next == &links) walk->next = links.prev;
  }
  links.prev->next = links.next;
  links.next->prev = links.prev;
  links.prev = links.next = nullptr;
  node._listed = false;
  --_live;
}

void TimelineInternal::Clear() noexcept {
  // Ticks in progress end: there is nothing left for them to visit.
  for (Walk* walk = _walks; walk != nullptr; walk = walk->outer) walk->next = &_list;
  while (_list.next != &_list) {
    auto& node = static_cast<TimelineNode&>(*_list.next);
    Detach(node);
    if (node._kind == TimelineNode::Kind::Entry) {
      static_cast<TimelineEntry&>(node)._self.reset();
    } else {
      static_cast<TimelineFrameWait&>(node).Dropped();
    }
  }
}

void TimelineInternal::Restart() {
  _time = CurrentTime();
  Clear();
}

void TimelineInternal::Update(const CurrentTime& delta) {
  _time = _time + delta;
  // From the last posted down; what is posted during the tick goes after it and is not reached.
  struct WalkScope {
    TimelineInternal& timeline;
    Walk walk;
    explicit WalkScope(TimelineInternal& t) : timeline(t), walk{t._list.prev, t._walks} {
      timeline._walks = &walk;
    }
    ~WalkScope() { timeline._walks = walk.outer; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
  } scope(*this);
  Walk& walk = scope.walk;
  while (walk.next != &_list) {
    auto& node = static_cast<TimelineNode&>(*walk.next);
    walk.next = walk.next->prev;
    if (node._kind == TimelineNode::Kind::FrameWait) {
      if (!node.IsDue(_time)) continue;
      Detach(node);
      static_cast<TimelineFrameWait&>(node).Due();
      continue;
    }
    auto& entry = static_cast<TimelineEntry&>(node);
    if (entry.cancelled) {
      Detach(entry);
      entry._self.reset();
    } else if (entry.IsDue(_time)) {
      Detach(entry);
      const EntryPtr keep = std::move(entry._self);
      keep->Invoke();
    }
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
