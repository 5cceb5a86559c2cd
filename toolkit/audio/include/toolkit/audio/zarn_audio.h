#pragma once

// The sound player of the game: any number of sounds at the same time, each on a copy of the
// prototype source, tracked under its clip. The shell's audio controller plays through it every
// sound it does not play on its own voice source.

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/audio/audio_info.h"
#include "toolkit/audio/audio_player.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Audio {

class AudioConfig;

class IZarnAudio {
 public:
  virtual ~IZarnAudio() = default;
  virtual void Play(const AudioInfo& info) = 0;
  virtual void Stop(const AudioInfo& info) = 0;
};

class ZarnAudio : public engine::Behaviour, public IZarnAudio {
  ENGINE_COMPONENT(ZarnAudio, "Zarn.Audio.ZarnAudio");

 public:
  static void Describe(engine::TypeBuilder<ZarnAudio>& b);

  ZarnAudio() = default;
  // Copies the settings; the copy makes its own player and sources.
  ZarnAudio(const ZarnAudio& other);

  // Starts the sound on a free source, keyed by its clip.
  void Play(const AudioInfo& info) override;
  // Stops every sound keyed by the info's clip.
  void Stop(const AudioInfo& info) override;
  // Silences and takes back every sound at once; nothing before the first play.
  void Clear();

  // The player, made on the first Play, Stop or per-frame pass; null before.
  const AudioPlayer* player() const { return _player.get(); }

  // Used when a sound names no output.
  engine::Ref<engine::AudioMixerGroup> _defaultOutput;
  // Copied for every sound that plays while the others go on.
  engine::Ref<engine::AudioSource> _prototype;

 private:
  void Update();
  AudioPlayer& Player();

  std::unique_ptr<AudioPlayer> _player;
};

// What the shell calls with a config: the config wrapped in a new AudioInfo.
class ZarnAudioExtensions {
 public:
  static void Play(IZarnAudio& audio, const AudioConfig* config);
  static void Stop(IZarnAudio& audio, const AudioConfig* config);
};

}  // namespace Zarn::Audio
