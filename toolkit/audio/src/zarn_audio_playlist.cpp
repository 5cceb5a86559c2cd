/*
 * Runs an endless queue: Play only fills it, and Update starts a track in any frame that finds the
 * source silent. Awake has to take the source first.
 */
#include "toolkit/audio/zarn_audio_playlist.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/audio/audio_info.h"

namespace Zarn::Audio {

void ZarnAudioPlaylist::Describe(engine::TypeBuilder<ZarnAudioPlaylist>& b) {
  b.name("Zarn.Audio.ZarnAudioPlaylist")
      .field("_audioConfigs", &ZarnAudioPlaylist::_audioConfigs)
      .field("_playOnStart", &ZarnAudioPlaylist::_playOnStart);
}

ZarnAudioPlaylist::ZarnAudioPlaylist(const ZarnAudioPlaylist& other)
    : engine::Behaviour(other),
      _audioConfigs(other._audioConfigs),
      _playOnStart(other._playOnStart) {}

void ZarnAudioPlaylist::Awake() {
  engine::AudioSource& source = sceneObject().GetOrAddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  _audioSource = &source;
}

void ZarnAudioPlaylist::Start() {
  if (_playOnStart) Play();
}

void ZarnAudioPlaylist::Play() { _playlist.emplace(_audioConfigs.begin(), _audioConfigs.end()); }

void ZarnAudioPlaylist::Stop() {
  if (engine::AudioSource* source = _audioSource.get()) source->Stop();
  // With the queue left in place, the next Update would find the source silent and start another
  // track.
  _playlist.reset();
}

void ZarnAudioPlaylist::Update() {
  engine::AudioSource* source = _audioSource.get();
  if (source == nullptr || source->isPlaying() || !_playlist || _playlist->empty()) return;
  // The front track goes to the back: from A, B, C, A starts and B, C, A remains.
  const engine::Ref<AudioConfig> next = _playlist->front();
  _playlist->pop_front();
  _playlist->push_back(next);
  const AudioInfo info(next.get());
  info.SetupAudioSource(*source, nullptr);
  // Overrides the config's flag after setup has applied it; a looping track would never let the
  // next one start.
  source->SetLoop(false);
  source->Play();
}

}  // namespace Zarn::Audio
