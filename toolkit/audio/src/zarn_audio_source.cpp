/*
 * Plays one config on the object's engine source. Awake takes the source, Start plays if told to,
 * and later calls restart or stop that same source.
 */
#include "toolkit/audio/zarn_audio_source.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Audio {

void ZarnAudioSource::Describe(engine::TypeBuilder<ZarnAudioSource>& b) {
  b.name("Zarn.Audio.ZarnAudioSource")
      .field("audioConfig", &ZarnAudioSource::audioConfig)
      .field("_playOnStart", &ZarnAudioSource::_playOnStart);
}

ZarnAudioSource::ZarnAudioSource(const ZarnAudioSource& other)
    : engine::Behaviour(other), audioConfig(other.audioConfig), _playOnStart(other._playOnStart) {}

void ZarnAudioSource::Awake() {
  engine::AudioSource& source = sceneObject().GetOrAddComponent<engine::AudioSource>();
  // Leaves the start to Play, which applies the config first.
  source.SetPlayOnAwake(false);
  _audioSource = &source;
}

void ZarnAudioSource::Start() {
  if (_playOnStart) Play();
}

void ZarnAudioSource::Play() {
  engine::AudioSource* source = _audioSource.get();
  if (source == nullptr) return;
  // Read afresh on each play, so a changed config counts from the next play on; a null config
  // gives an empty info.
  _audioInfo = AudioInfo(audioConfig.get());
  _audioInfo.SetupAudioSource(*source, nullptr);
  source->Play();
}

void ZarnAudioSource::Stop() {
  if (engine::AudioSource* source = _audioSource.get()) source->Stop();
}

void ZarnAudioSource::SetSoundEnabled(bool play) {
  if (play) {
    Play();
  } else {
    Stop();
  }
}

}  // namespace Zarn::Audio
