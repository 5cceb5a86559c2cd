/*
 * Moves entries along their tracks and reports what happened as events. An entry waits in the
 * _next chain of the current one, becomes current, and may then fade out as _mixingFrom of its
 * successor. Changes to the tracks only append to _pending; Drain raises those events in order
 * once the tracks are settled, so listeners may call back into the state. Such nested calls add
 * their events to the list that the outer Drain is working through.
 */
#include "engine/skeletal/skeletal_state.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {

constexpr int kMaxPassesPerUpdate = 1000;  // passes of a looping entry raised in one update

// animationName returns a reference, so the empty name has to outlive the call.
const std::string& NoName() {
  static const std::string empty;
  return empty;
}

}  // namespace

const std::string& SkeletalTrack::animationName() const {
  return animation != nullptr ? animation->name : NoName();
}

// Refuses a bad track or an unknown name before any track is touched, so a failed SetAnimation or
// AddAnimation leaves what is playing as it was.
std::shared_ptr<SkeletalTrack> SkeletalState::MakeEntry(int track, std::string_view name,
                                                        bool loop) {
  const std::string skeleton = _data != nullptr ? _data->name() : std::string("(none)");
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning("Skeleton '" + skeleton + "': there is no track " + std::to_string(track));
    return nullptr;
  }
  const SkeletalAnimationData* animation = _data != nullptr ? _data->FindAnimation(name) : nullptr;
  if (animation == nullptr) {
    Log::Warning("Skeleton '" + skeleton + "' has no animation '" + std::string(name) + "'");
    return nullptr;
  }
  auto entry = std::make_shared<SkeletalTrack>();
  entry->trackIndex = track;
  entry->animation = animation;
  entry->loop = loop;
  // A null _data gives a null animation and has returned above, so it can be dereferenced here.
  entry->mixDuration = _data->defaultMix();
  return entry;
}

std::shared_ptr<SkeletalTrack> SkeletalState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
  return _tracks[static_cast<std::size_t>(track)];
}

void SkeletalState::Queue(Kind kind, const std::shared_ptr<SkeletalTrack>& entry,
                          const SkeletalEventData* event) {
  // The shared pointer keeps the entry alive until its event is raised, even if it has left its
  // track by then. The timeline event is only pointed to and stays in the animation's own list.
  _pending.push_back({kind, entry, event});
}

void SkeletalState::End(const std::shared_ptr<SkeletalTrack>& entry) {
  // Accepts null, and the flag keeps End to once per entry however many paths lead here.
  if (entry == nullptr || entry->_ended) return;
  entry->_ended = true;
  Queue(Kind::End, entry);
}

// Ends the entries waiting behind this one. They get End without ever having had Start.
void SkeletalState::DropQueue(SkeletalTrack& entry) {
  std::shared_ptr<SkeletalTrack> next = std::move(entry._next);
  while (next != nullptr) {
    End(next);
    next = std::move(next->_next);
  }
}

// Needs a valid track and a non-null entry, which the callers have checked. Events are queued as
// Interrupt of the old entry, End of whatever is finished, then Start of the new one. Only one
// level of mixing is kept: if idle is still mixing from walk when jump arrives, walk ends now and
// idle becomes jump's _mixingFrom.
void SkeletalState::SetCurrent(int track, std::shared_ptr<SkeletalTrack> entry) {
  if (track >= static_cast<int>(_tracks.size()))
    _tracks.resize(static_cast<std::size_t>(track) + 1);
  std::shared_ptr<SkeletalTrack> from = std::move(_tracks[static_cast<std::size_t>(track)]);
  _tracks[static_cast<std::size_t>(track)] = entry;
  if (from != nullptr) {
    Queue(Kind::Interrupt, from);
    if (from->_mixingFrom != nullptr) {  // an older mix is cut short
      End(from->_mixingFrom);
      from->_mixingFrom = nullptr;
    }
    if (entry->mixDuration > 0.0f) {
      entry->_mixingFrom = std::move(from);
    } else {
      End(from);
    }
  }
  entry->_started = true;
  Queue(Kind::Start, entry);
}

std::shared_ptr<SkeletalTrack> SkeletalState::SetAnimation(int track, std::string_view name,
                                                           bool loop) {
  std::shared_ptr<SkeletalTrack> entry = MakeEntry(track, name, loop);
  if (entry == nullptr) return nullptr;
  // The queue hangs on the current entry, so it has to be ended before that entry is replaced;
  // otherwise the waiting entries would get no End.
  if (std::shared_ptr<SkeletalTrack> current = GetCurrent(track)) DropQueue(*current);
  SetCurrent(track, entry);
  Drain();
  return entry;
}

std::shared_ptr<SkeletalTrack> SkeletalState::AddAnimation(int track, std::string_view name,
                                                           bool loop, float delay) {
  std::shared_ptr<SkeletalTrack> entry = MakeEntry(track, name, loop);
  if (entry == nullptr) return nullptr;
  std::shared_ptr<SkeletalTrack> last = GetCurrent(track);
  if (last == nullptr) {
    // On an empty track the entry becomes current at once and Start is raised now; Update then
    // counts the delay down before its time moves.
    entry->delay = std::max(delay, 0.0f);
    SetCurrent(track, entry);
    Drain();
    return entry;
  }
  while (last->_next != nullptr) last = last->_next;
  // A delay of zero or less is an offset from the end of the previous entry. With a looping walk
  // of 0.51 s at trackTime 0.17, floor gives 0, so the end is 0.51; a mix of 0.1 makes the delay
  // 0.41. At trackTime 0.6 the end would be 1.02.
  if (delay <= 0.0f) {
    // From the end of the previous animation (of its current loop), less the mix, so the mix
    // is over when the previous one would have ended.
    const float duration = last->duration();
    if (duration > 0.0f) {
      delay += last->loop ? duration * (1.0f + std::floor(last->trackTime / duration))
                          : std::max(duration, last->trackTime);
      delay -= entry->mixDuration;
    } else {
      delay = last->trackTime;
    }
  }
  // A queued entry's delay is measured against the trackTime of the entry before it, not from now.
  entry->delay = std::max(delay, 0.0f);
  last->_next = entry;
  return entry;
}

void SkeletalState::ClearTrack(int track) {
  std::shared_ptr<SkeletalTrack> current = GetCurrent(track);
  if (current == nullptr) return;
  DropQueue(*current);
  End(current->_mixingFrom);
  current->_mixingFrom = nullptr;
  End(current);
  _tracks[static_cast<std::size_t>(track)] = nullptr;
  Drain();
}

void SkeletalState::ClearTracks() {
  const bool draining = _draining;
  // With the flag set, the Drain in each ClearTrack returns at once. The old value is put back so
  // that a call from a listener still leaves the events to the outer Drain.
  _draining = true;  // one drain for all the tracks
  for (int track = 0; track < static_cast<int>(_tracks.size()); ++track) ClearTrack(track);
  _draining = draining;
  Drain();
}

void SkeletalState::Advance(const std::shared_ptr<SkeletalTrack>& entry, float delta) {
  // Written this way round, the test turns away NaN as well as zero and negative steps, so a
  // frozen entry raises nothing.
  if (!(delta > 0.0f)) return;
  const float before = entry->trackTime;
  // trackTime is not wrapped or clamped: it runs on past the duration, whether the entry loops or
  // holds.
  entry->trackTime += delta;
  const float duration = entry->duration();
  // The range leaves out its end, so an event exactly on a step's edge is raised by the next step
  // and not by both. The last step of a pass includes the end, or an event at the full duration
  // would be missed.
  const auto eventsIn = [&](float from, float to, bool includeEnd) {
    for (const SkeletalEventData& event : entry->animation->events) {
      if (event.time >= from && (event.time < to || (includeEnd && event.time <= to))) {
        Queue(Kind::TimelineEvent, entry, &event);
      }
    }
  };
  if (duration <= 0.0f) {  // an empty animation completes at once, and a looping one each update
    if (entry->loop || entry->_completed == 0) {
      ++entry->_completed;
      Queue(Kind::Complete, entry);
    }
    return;
  }
  if (!entry->loop) {
    if (entry->_completed > 0) return;  // holding at its end
    if (entry->trackTime >= duration) {
      eventsIn(before, duration, true);
      entry->_completed = 1;
      Queue(Kind::Complete, entry);
    } else {
      eventsIn(before, entry->trackTime, false);
    }
    return;
  }
  // Position within the current pass. For 0.51 s and a step of 1/60 from 1.0167, local is 0.5067
  // and toEnd 0.0033: the pass completes, and the remaining 0.0133 raises events from the start of
  // the next one.
  float local = before - duration * std::floor(before / duration);
  float remaining = delta;
  for (int passes = 0; remaining > 0.0f && passes < kMaxPassesPerUpdate;) {
    const float toEnd = duration - local;
    if (remaining >= toEnd) {
      eventsIn(local, duration, true);
      ++entry->_completed;
      Queue(Kind::Complete, entry);
      remaining -= toEnd;
      local = 0.0f;
      ++passes;
    } else {
      eventsIn(local, local + remaining, false);
      remaining = 0.0f;
    }
  }
}

void SkeletalState::Update(float dt) {
  // A negative, NaN or infinite step counts as zero; the tracks are still visited and the events
  // still drained.
  if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  const float scaled = dt * _timeScale;
  for (std::size_t t = 0; t < _tracks.size(); ++t) {
    std::shared_ptr<SkeletalTrack> entry = _tracks[t];
    if (entry == nullptr) continue;
    float delta = scaled * entry->timeScale;
    if (entry->delay > 0.0f) {
      entry->delay -= delta;
      if (entry->delay > 0.0f) continue;
      // The part of the step left after the delay is played: a delay of 0.01 and a step of 0.0167
      // give 0.0067.
      delta = -entry->delay;
      entry->delay = 0.0f;
    }
    Advance(entry, delta);
    entry->mixTime += delta;
    if (std::shared_ptr<SkeletalTrack> from = entry->_mixingFrom) {
      // The outgoing entry runs at its own time scale and still raises its events until the mix is
      // over.
      Advance(from, scaled * from->timeScale);
      if (entry->mixTime >= entry->mixDuration) {
        End(from);
        entry->_mixingFrom = nullptr;
      }
    }
    std::shared_ptr<SkeletalTrack> next = entry->_next;
    if (next != nullptr && entry->trackTime >= next->delay) {
      // Time past the hand-over goes to the next entry, so queued animations do not drift: walk at
      // 0.5167 with a delay of 0.51 passes on 0.0067.
      const float overshoot = entry->trackTime - next->delay;
      entry->_next = nullptr;
      // This delay was counted in the previous entry's time; left in place, Update would wait for
      // it a second time.
      next->delay = 0.0f;
      SetCurrent(static_cast<int>(t), next);
      Advance(next, overshoot);
      next->mixTime += overshoot;
    }
  }
  Drain();
}

// Raises the pending events, first to the entry's own listeners and then to the state's. keepAlive
// is null when no shared_ptr owns the state, and the caller then has to keep it alive.
void SkeletalState::Drain() {
  if (_draining) return;
  // Outlives `reset`: a listener may drop the last other owner of this state.
  const std::shared_ptr<SkeletalState> keepAlive = weak_from_this().lock();
  _draining = true;
  // Runs even when a listener throws: the events not yet raised are dropped, and the next Drain is
  // not locked out.
  struct Reset {
    SkeletalState& state;
    ~Reset() {
      state._pending.clear();
      state._draining = false;
    }
  } reset{*this};
  int raised = 0;
  // The size is read anew each time round, so events added by listeners are raised in this same
  // loop, after those already waiting.
  for (std::size_t i = 0; i < _pending.size(); ++i) {
    if (++raised > kMaxEventsPerCall) {
      Log::Error("Skeleton events: more than " + std::to_string(kMaxEventsPerCall) +
                 " in one call; the rest are dropped");
      break;
    }
    const Pending pending = _pending[i];  // listeners may add to the list
    SkeletalTrack& entry = *pending.entry;
    switch (pending.kind) {
      case Kind::Start:
        entry.onStart.Invoke(entry);
        onStart.Invoke(entry);
        break;
      case Kind::Interrupt:
        entry.onInterrupt.Invoke(entry);
        onInterrupt.Invoke(entry);
        break;
      case Kind::Complete:
        entry.onComplete.Invoke(entry);
        onComplete.Invoke(entry);
        break;
      case Kind::End:
        entry.onEnd.Invoke(entry);
        onEnd.Invoke(entry);
        break;
      case Kind::TimelineEvent:
        entry.onEvent.Invoke(entry, *pending.event);
        onEvent.Invoke(entry, *pending.event);
        break;
    }
  }
}

}  // namespace engine
