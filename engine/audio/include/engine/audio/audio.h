#pragma once

// The audio clock. Once per frame, before input and the frame's callbacks, every playing voice
// advances by the frame's unscaled time times its source's pitch (sound is not slowed by the time
// scale); a voice that is not looping ends in the first frame whose advance reaches its clip's
// length. Mixer transitions advance by the same unscaled time. Main thread only.

#include <cstddef>
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

class Engine;
class AudioMixer;
class AudioSource;

class Audio {
 public:
  // The device voices are heard on; nullptr (the default) for none.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  static AudioOutput* output();

  // One tick of the clock; the engine's audio phase calls it with the frame's unscaled time.
  static void Advance(double unscaledDelta);
  // Sources with at least one voice.
  static std::size_t playingSourceCount();

  // Gives the engine its audio clock and joins its audio phase, and the asset system its
  // "AudioClip" and "AudioMixer" loaders (audio_clip_loader.h, audio_mixer_loader.h); the engine's
  // shutdown forgets every source and mixer and drops the output. Once per engine, after the assets
  // (engine::InstallModules).
  static void Install(Engine& engine);

 private:
  friend class AudioSource;
  friend class AudioMixer;
  static void SourceGainedVoices(AudioSource& source);
  static void SourceLost(AudioSource& source);
  static void MixerTransitionStarted(AudioMixer& mixer);
  static void MixerLost(AudioMixer& mixer);
  static VoiceId NextVoiceId();
};

}  // namespace engine
