#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"

namespace engine {

enum class PlayState { Paused, Playing };

// The timeline player: plays a timeline of `duration` seconds in scaled time, advanced in the
// Update phase. Playback stops at the end of the timeline or by Stop; `stopped` is raised with the
// player every time playback stops. (The timeline's tracks are not here yet.)
class PlayableDirector : public Behaviour {
  ENGINE_COMPONENT(PlayableDirector, "Engine.Playables.PlayableDirector");

 public:
  double duration() const { return _duration; }
  void SetDuration(double seconds) { _duration = seconds < 0.0 ? 0.0 : seconds; }
  double time() const { return _time; }
  PlayState state() const { return _state; }

  // From the start. A timeline of no length stops at the next update.
  void Play();
  // Stops and rewinds; raises `stopped` when it was playing.
  void Stop();

  Event<PlayableDirector&>& stopped() { return _stopped; }

 private:
  void Update();

  Event<PlayableDirector&> _stopped;
  double _duration = 0.0;
  double _time = 0.0;
  PlayState _state = PlayState::Paused;
};

}  // namespace engine
