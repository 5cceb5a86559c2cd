#pragma once

// Which animations a skeleton plays, on numbered tracks, and the events their timelines raise.
//
// Each track has a current entry and a queue behind it. An entry's time moves by the update's
// time times the state's and its own time scale, after its delay has run out. A looping entry
// completes each time its time passes a multiple of the animation's duration; one that does not
// loop completes once, when its time reaches the duration, and then holds. Timeline events fire
// once per pass over their time, in time order, before the complete of the same pass.
//
// A queued entry starts when the current one's time reaches the queued entry's delay: a
// positive delay counts from the current entry's start; a delay of 0 or less is counted from
// the end of the current entry's animation (its current loop for a looping one), less the mix.
// Replacing an entry (SetAnimation, or a queued entry starting) interrupts it; it ends once the
// new entry has mixed in for its mixDuration (at once without a mix). Clearing a track ends its
// entries. Queued entries that never started end without having started.
//
// Events reach the entry's own listeners first, then the state's. They are raised after the
// change that caused them, so a listener may set, add or clear animations; what it starts
// raises its own events after the current ones.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event/event.h"
#include "engine/skeletal/skeletal_data.h"

namespace engine {

struct SkeletalTrack {
  int trackIndex = 0;
  const SkeletalAnimationData* animation = nullptr;
  bool loop = false;
  float trackTime = 0.0f;  // seconds since the entry started (after its delay)
  float timeScale = 1.0f;
  float delay = 0.0f;        // seconds still to wait before the time moves (see above)
  float mixDuration = 0.0f;  // seconds the entry mixes in over the one it replaces
  float mixTime = 0.0f;

  const std::string& animationName() const;
  float duration() const { return animation != nullptr ? animation->duration : 0.0f; }
  // Passes completed (a non-looping entry counts 1 once it has reached its end).
  int completedLoops() const { return _completed; }
  bool isComplete() const { return _completed > 0; }

  Event<SkeletalTrack&> onStart;
  Event<SkeletalTrack&> onInterrupt;
  Event<SkeletalTrack&> onComplete;
  Event<SkeletalTrack&> onEnd;
  Event<SkeletalTrack&, const SkeletalEventData&> onEvent;

 private:
  friend class SkeletalState;
  std::shared_ptr<SkeletalTrack> _next;
  std::shared_ptr<SkeletalTrack> _mixingFrom;
  int _completed = 0;
  bool _started = false;
  bool _ended = false;
};

// Held by a shared_ptr (as a skeleton component holds its own), a state stays alive while it
// raises events, so a listener may replace it (Initialize the component again) mid-event.
class SkeletalState : public std::enable_shared_from_this<SkeletalState> {
 public:
  static constexpr int kMaxTracks = 16;
  // Events raised by one call past this are dropped (logged): listeners that keep starting
  // animations that end at once would otherwise never return.
  static constexpr int kMaxEventsPerCall = 10000;

  explicit SkeletalState(const SkeletalData* data = nullptr) : _data(data) {}
  SkeletalState(const SkeletalState&) = delete;
  SkeletalState& operator=(const SkeletalState&) = delete;

  const SkeletalData* data() const { return _data; }
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  // nullptr (logged) for an animation the data does not have or a track past kMaxTracks.
  std::shared_ptr<SkeletalTrack> SetAnimation(int track, std::string_view name, bool loop);
  std::shared_ptr<SkeletalTrack> AddAnimation(int track, std::string_view name, bool loop,
                                              float delay);
  void ClearTrack(int track);
  void ClearTracks();
  std::shared_ptr<SkeletalTrack> GetCurrent(int track) const;

  void Update(float dt);

  Event<SkeletalTrack&> onStart;
  Event<SkeletalTrack&> onInterrupt;
  Event<SkeletalTrack&> onComplete;
  Event<SkeletalTrack&> onEnd;
  Event<SkeletalTrack&, const SkeletalEventData&> onEvent;

 private:
  enum class Kind : std::uint8_t { Start, Interrupt, Complete, End, TimelineEvent };
  struct Pending {
    Kind kind;
    std::shared_ptr<SkeletalTrack> entry;
    const SkeletalEventData* event = nullptr;
  };

  std::shared_ptr<SkeletalTrack> MakeEntry(int track, std::string_view name, bool loop);
  void SetCurrent(int track, std::shared_ptr<SkeletalTrack> entry);
  void End(const std::shared_ptr<SkeletalTrack>& entry);
  void DropQueue(SkeletalTrack& entry);
  void Advance(const std::shared_ptr<SkeletalTrack>& entry, float delta);
  void Queue(Kind kind, const std::shared_ptr<SkeletalTrack>& entry,
             const SkeletalEventData* event = nullptr);
  void Drain();

  const SkeletalData* _data;
  float _timeScale = 1.0f;
  std::vector<std::shared_ptr<SkeletalTrack>> _tracks;
  std::vector<Pending> _pending;
  bool _draining = false;
};

}  // namespace engine
