#pragma once

// A list of sounds played one after another without end, one track at a time, on the engine
// audio source of its own object.

#include <deque>
#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/audio/audio_config.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Audio {

class ZarnAudioPlaylist : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnAudioPlaylist, "Zarn.Audio.ZarnAudioPlaylist");

 public:
  static void Describe(engine::TypeBuilder<ZarnAudioPlaylist>& b);

  ZarnAudioPlaylist() = default;
  // Copies the settings; the copy has no queue and takes its own source when it wakes.
  ZarnAudioPlaylist(const ZarnAudioPlaylist& other);

  // Queues the configs afresh in array order; a track already sounding plays on.
  void Play();
  // Stops the source and drops the queue; the next Play starts from the first config.
  void Stop();

  engine::AudioSource* AudioSource() const { return _audioSource.get(); }
  bool isQueued() const { return _playlist.has_value(); }

  std::vector<engine::Ref<AudioConfig>> _audioConfigs;
  bool _playOnStart = false;

 private:
  void Awake();
  void Start();
  // Starts the next track whenever the source is silent.
  void Update();

  engine::Ref<engine::AudioSource> _audioSource;
  std::optional<std::deque<engine::Ref<AudioConfig>>> _playlist;  // none until Play
};

}  // namespace Zarn::Audio
