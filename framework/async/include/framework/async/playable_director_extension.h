#pragma once

// The end of a timeline played by the engine's timeline player, as a promise.

#include "engine/core/ref.h"
#include "engine/playables/playable_director.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

// A promise completed every time the player stops. It stays subscribed for the player's life.
class PlayableDirectorStoppedPromiseSource {
 public:
  explicit PlayableDirectorStoppedPromiseSource(engine::PlayableDirector& director);

  const Promise<>& promise() const { return _promise; }

 private:
  Promise<> _promise;
};

class PlayableDirectorExtension {
 public:
  // Starts the player and completes when playback stops (at the end, or by Stop).
  static Promise<> PlayAsync(engine::PlayableDirector& director);

 private:
  static Promise<> PlayAsync(engine::Ref<engine::PlayableDirector> director);
};

}  // namespace Zarn::Core::Asyncs
