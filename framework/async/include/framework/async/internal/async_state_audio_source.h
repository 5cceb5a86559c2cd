#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "framework/async/async_state.h"

namespace Zarn::Core::Asyncs::Internal {

// Complete once its source falls silent or is destroyed (a destroyed source completes it rather
// than failing it); terminating it stops the source.
class AsyncStateAudioSource final : public AsyncState {
 public:
  explicit AsyncStateAudioSource(engine::Ref<engine::AudioSource> audioSource)
      : _audioSource(std::move(audioSource)) {}

  void Update() override {
    engine::AudioSource* source = _audioSource.get();
    SetComplete(source == nullptr || !source->isPlaying());
  }
  void Terminate() override {
    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
  }

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace Zarn::Core::Asyncs::Internal
