#pragma once

// Where voices are heard. The engine keeps the authoritative clock for every voice (so headless
// runs and tests behave exactly alike); an output only follows it. Without an output nothing is
// heard and nothing is spent. The sound device (engine/audio_device, SDL2) implements this
// interface; callers of AudioSource never see which output is in use.

#include <cstdint>
#include <span>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;

struct VoiceState {
  VoiceId id = 0;
  const AudioClip* clip = nullptr;
  double time = 0.0;    // seconds into the clip
  float volume = 1.0f;  // after mute, the source's volume, a one-shot's scale and the mixer
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // A tick of the clock begins, moving every voice on by `unscaledDelta` seconds times its
  // pitch. A voice stopped between this and OnFrame reached the end of its clip inside the tick
  // (or lost its clip); one stopped at any other time was stopped by the game.
  virtual void OnTickBegin(double unscaledDelta) { static_cast<void>(unscaledDelta); }
  // A voice begins at `voice.time`.
  virtual void OnVoiceStarted(const VoiceState& voice) = 0;
  // A voice ended, was stopped or lost its source; its id is never used again.
  virtual void OnVoiceStopped(VoiceId id) = 0;
  // After each tick of the clock: every live voice, so volume, pitch, pause and mixer changes can
  // be followed.
  virtual void OnFrame(std::span<const VoiceState> voices) = 0;
};

}  // namespace engine
