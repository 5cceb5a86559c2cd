#pragma once

// Turns the engine's voices into sound. As an audio output it follows every voice the clock
// moves, and after each tick mixes exactly the sound of that tick: the tick's unscaled time at
// the output's rate, counted on a running total so no fraction of a sample is lost. Each voice is
// heard from where the clock has it, at its volume (source, one-shot scale, mute and mixer group,
// all in VoiceState::volume), its pitch (resampled linearly, as is a clip at another rate),
// looping or not; a volume change glides over the block instead of clicking. A voice that reached
// its end inside a tick is heard to its last sample; one the game stopped falls silent at once.
// The block goes to a sink; nothing here is shared with another thread. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/fwd.h"

namespace engine {

struct MixFormat {
  int frequency = 48000;  // frames a second
  int channels = 2;       // 1 or 2
};

// Where mixed sound goes: interleaved samples in -1..1, one block per tick of the clock.
class SampleSink {
 public:
  virtual ~SampleSink() = default;
  virtual void Write(std::span<const float> interleaved) = 0;
};

class VoiceMixer final : public AudioOutput {
 public:
  // Past this, a tick's sound is cut to its end (a long stall of the loop is not played late).
  static constexpr double kMaxBlockSeconds = 0.1;

  VoiceMixer(MixFormat format, std::unique_ptr<SampleSink> sink);
  ~VoiceMixer() override;
  VoiceMixer(const VoiceMixer&) = delete;
  VoiceMixer& operator=(const VoiceMixer&) = delete;

  const MixFormat& format() const { return _format; }
  // Voices being heard, those playing out their last samples included.
  std::size_t voiceCount() const { return _voices.size(); }

  void OnTickBegin(double unscaledDelta) override;
  void OnVoiceStarted(const VoiceState& voice) override;
  void OnVoiceStopped(VoiceId id) override;
  void OnFrame(std::span<const VoiceState> voices) override;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioSamples> samples;
    double position = 0.0;  // in the clip's frames
    float gain = 1.0f;      // where the last block ended
    float targetGain = 1.0f;
    double step = 1.0;  // clip frames per output frame
    bool loop = false;
    bool paused = false;
    bool followed = false;        // the clock listed it this tick
    bool ending = false;          // ended inside a tick: plays out, then goes
    bool done = false;            // to be removed
    std::int64_t tailFrames = 0;  // output frames an ending voice may still take
  };

  Voice* Find(VoiceId id);
  Voice& Adopt(const VoiceState& state, std::shared_ptr<const AudioSamples> samples);
  void Follow(std::span<const VoiceState> states, std::size_t frames);
  void Resync(Voice& voice, double clockTime, std::size_t frames) const;
  void Mix(Voice& voice, std::size_t frames);

  MixFormat _format;
  std::unique_ptr<SampleSink> _sink;
  std::vector<Voice> _voices;  // in id order: ids only grow
  std::vector<float> _block;
  std::size_t _maxBlockFrames;
  double _clock = 0.0;          // seconds of sound the clock has asked for
  std::int64_t _framesDue = 0;  // output frames those seconds make
  double _tickDelta = 0.0;
  bool _inTick = false;
};

}  // namespace engine
