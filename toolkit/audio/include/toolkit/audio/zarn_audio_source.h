#pragma once

// One configured sound on the engine audio source of its own object: painting tools, looping
// movement sounds.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/audio_info.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Audio {

class ZarnAudioSource : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnAudioSource, "Zarn.Audio.ZarnAudioSource");

 public:
  static void Describe(engine::TypeBuilder<ZarnAudioSource>& b);

  ZarnAudioSource() = default;
  // Copies the settings; the copy takes its own source when it wakes.
  ZarnAudioSource(const ZarnAudioSource& other);

  // Starts the configured sound from its beginning, through the engine's default output when
  // the config names none. Nothing happens before the component has its source.
  void Play();
  void Stop();
  // True plays, false stops.
  void SetSoundEnabled(bool play);

  // The engine source, taken (or added) when the object wakes; null before.
  engine::AudioSource* AudioSource() const { return _audioSource.get(); }
  const AudioInfo& audioInfo() const { return _audioInfo; }

  engine::Ref<AudioConfig> audioConfig;
  bool _playOnStart = false;

 private:
  void Awake();
  void Start();

  AudioInfo _audioInfo;  // of the last play
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace Zarn::Audio
