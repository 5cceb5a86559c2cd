#pragma once

// A playable description of a sound: clip, volume, output group and loop flag, made empty or
// copied from an AudioConfig.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"

namespace Zarn::Audio {

class AudioConfig;

class AudioInfo {
 public:
  AudioInfo() = default;
  // The config's four values; an empty info for a missing config.
  explicit AudioInfo(const AudioConfig* config);

  const engine::Ref<engine::AudioClip>& clip() const { return _clip; }

  // Volume, loop flag and clip from the info, and the info's output, or `defaultOutput` when it
  // names none (an empty default is the engine's default output). Playback is not started.
  void SetupAudioSource(engine::AudioSource& source,
                        const engine::Ref<engine::AudioMixerGroup>& defaultOutput) const;
  // Plays the clip once at the info's volume, over whatever else the source plays.
  void ApplyShot(engine::AudioSource& source) const;
  // Both name the same output and the same clip, a missing one (never set or destroyed since)
  // counting as none.
  bool IsEqual(const AudioInfo& other) const;

 private:
  engine::Ref<engine::AudioClip> _clip;
  float _volume = 1.0f;
  engine::Ref<engine::AudioMixerGroup> _output;
  bool _isLoop = false;
};

}  // namespace Zarn::Audio
