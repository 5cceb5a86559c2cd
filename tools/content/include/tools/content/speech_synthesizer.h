#pragma once

// The speech synthesizer the content tool speaks the game's lines with: eSpeak NG with its
// installed data (Debian's espeak-ng-data), offline. The same text and voice give the same
// samples every time: the synthesizer keeps state from one utterance to the next (its pitch
// flutter, its noise), so each line is spoken in a child process that starts from the state
// the synthesizer had right after it started, and hands the samples back through a pipe.
//
// The library has one state per process, so one synthesizer exists at a time.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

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

  // Starts the library; SynthesisError when its data is missing or another synthesizer lives.
  SpeechSynthesizer();
  ~SpeechSynthesizer();
  SpeechSynthesizer(const SpeechSynthesizer&) = delete;
  SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

  // The line's sound, mono at sampleRate(). SynthesisError for a voice or language the data
  // lacks, a failing synthesizer, silence, or more than kMaxSeconds of sound; a synthesizer
  // that does not finish within `timeout` is stopped.
  engine::AudioSamples Speak(std::string_view text, const VoiceParameters& voice,
                             std::chrono::seconds timeout = std::chrono::seconds(60)) const;
  // The same in this process: not repeatable from one call to the next. For measuring the
  // synthesizer's own speed beside Speak.
  engine::AudioSamples SpeakHere(std::string_view text, const VoiceParameters& voice) const;

  int sampleRate() const { return _sampleRate; }
  // The library's version, part of what a cached line was made with.
  std::string version() const;

 private:
  int _sampleRate = 0;
};

}  // namespace tuffin::content
