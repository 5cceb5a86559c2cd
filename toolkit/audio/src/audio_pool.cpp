/*
 * Serves idle sources from the front of a queue and takes released ones in at its end. A copy
 * joins the queue only once the player gives it back.
 */
#include "toolkit/audio/audio_pool.h"

#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace Zarn::Audio {

engine::AudioSource* AudioPool::GetAudioSource() {
  while (!_pool.empty()) {
    engine::AudioSource* idle = _pool.front().get();
    _pool.pop_front();
    // Released sources come back inactive; the player activates them after setup.
    if (idle != nullptr) return idle;
  }
  engine::AudioSource* prototype = _prototype.get();
  if (prototype == nullptr) {
    engine::Log::Error(
        "AudioPool: there is no prototype audio source to copy; the sound is not played");
    return nullptr;
  }
  return &engine::Instantiate(*prototype, _root.get());
}

void AudioPool::ReturnAudioSource(engine::AudioSource& source) { _pool.emplace_back(&source); }

}  // namespace Zarn::Audio
