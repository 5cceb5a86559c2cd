#include "engine/playables/playable_director.h"

#include "engine/core/time.h"

namespace engine {

void PlayableDirector::Play() {
  time_ = 0.0;
  state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  time_ = 0.0;
  stopped_.Invoke(*this);
}

void PlayableDirector::Update() {
  if (state_ != PlayState::Playing) return;
  time_ += Time::deltaTime();
  if (time_ >= duration_) Stop();
}

}  // namespace engine
