#pragma once

// The speech synthesizer the content tool speaks the game's lines with: eSpeak NG with its
// installed data (Debian's espeak-ng-data), offline. The same text and voice give the same
// samples every time: the library keeps state from one utterance to the next (its pitch flutter,
// its noise), and a process that ends it and starts it again hangs in its next end, so this
// process never starts it at all. Each line is spoken in a child process that
// starts the library, speaks and hands the samples back through a pipe.

#include <chrono>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_samples.h"
#include "tools/content/voice_settings.h"

namespace tuffin::content {

struct SynthesisError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SpeechSynthesizer {
 public:
  // A line of more sound than this is refused (a runaway text).
  static constexpr double kMaxSeconds = 120.0;
  // A line whose loudest sample is quieter than this is silence.
  static constexpr int kSilencePeak = 256;

  // Starts the library once, in a child, to learn its sample rate; SynthesisError when its data
  // is missing.
  SpeechSynthesizer();

  // The line's sound, mono at sampleRate(). SynthesisError for a voice or language the data
  // lacks, a failing synthesizer, silence, or more than kMaxSeconds of sound; a synthesizer
  // that does not finish within `timeout` is stopped.
  engine::AudioSamples Speak(std::string_view text, const VoiceParameters& voice,
                             std::chrono::seconds timeout = std::chrono::seconds(60)) const;
  // Every text in one child, one after the other, with the state the library carries from one
  // to the next: not repeatable, and not what the cache uses. It is the synthesizer's own speed,
  // which the benchmarks measure Speak against.
  std::vector<engine::AudioSamples> SpeakInOneProcess(
      std::span<const std::string> texts, const VoiceParameters& voice,
      std::chrono::seconds timeout = std::chrono::seconds(600)) const;

  int sampleRate() const { return _sampleRate; }
  // The library's version, part of what a cached line was made with.
  std::string version() const;

 private:
  int _sampleRate = 0;
};

}  // namespace tuffin::content
