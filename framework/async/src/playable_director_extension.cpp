/*
 * Turns a director's stopped event into a promise, so that a coroutine can start playback and wait
 * for it to stop.
 */
#include "framework/async/playable_director_extension.h"

#include <utility>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs {

PlayableDirectorStoppedPromiseSource::PlayableDirectorStoppedPromiseSource(
    engine::PlayableDirector& director)
    : _promise(Promise<>::Create()) {
  // The handler captures the promise by value, so it does not depend on this source object staying
  // alive.
  director.stopped() +=
      engine::Lambda([promise = _promise](engine::PlayableDirector&) { promise.SetResult(); });
}

Promise<> PlayableDirectorExtension::PlayAsync(engine::PlayableDirector& director) {
  return PlayAsync(engine::Ref<engine::PlayableDirector>(director));
}

// The Ref parameter is copied into the coroutine frame; a plain reference would not be.
Promise<> PlayableDirectorExtension::PlayAsync(engine::Ref<engine::PlayableDirector> director) {
  // Subscribed before playback starts, so a stop in the same call is not missed.
  const PlayableDirectorStoppedPromiseSource source(*director);
  director->Play();
  co_await source.promise();
}

}  // namespace Zarn::Core::Asyncs
