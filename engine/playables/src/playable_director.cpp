/*
 * Advances a playback clock by each update's delta time and ends it through Stop, so running out
 * raises `stopped` as well.
 */
#include "engine/playables/playable_director.h"

#include "engine/core/time.h"

namespace engine {

void PlayableDirector::Play() {
  _time = 0.0;
  _state = PlayState::Playing;
}

void PlayableDirector::Stop() {
  if (_state != PlayState::Playing) return;
  _state = PlayState::Paused;
  _time = 0.0;
  // Raised last, so a handler that calls Play starts a playback that lasts.
  _stopped.Invoke(*this);
}

void PlayableDirector::Update() {
  if (_state != PlayState::Playing) return;
  _time += Time::deltaTime();
  if (_time >= _duration) Stop();
}

}  // namespace engine
