// The synthesizer speaks a line the same way every time, in two voices a listener tells apart,
// and refuses what it cannot say.

#include "tools/content/speech_synthesizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tuffin::content {
namespace {

const VoiceParameters kTuffin{"en-us", "m3", 145, 35, 60};
const VoiceParameters kLady{"en-us", "f2", 135, 65, 55};

// The voice's typical pitch: the median, over the loud frames, of the lag that best repeats the
// frame between 70 Hz and 400 Hz.
double MedianPitch(const engine::AudioSamples& sound) {
  constexpr std::size_t kFrame = 1024;
  const int minLag = sound.frequency / 400;
  const int maxLag = sound.frequency / 70;
  std::vector<double> pitches;
  for (std::size_t start = 0; start + kFrame + maxLag < sound.interleaved.size(); start += kFrame) {
    const std::int16_t* frame = sound.interleaved.data() + start;
    double energy = 0.0;
    for (std::size_t i = 0; i < kFrame; ++i) energy += double(frame[i]) * frame[i];
    if (energy / kFrame < 1e6) continue;  // quiet: no voice to measure
    int bestLag = 0;
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
      double sum = 0.0;
      for (std::size_t i = 0; i < kFrame; ++i) sum += double(frame[i]) * frame[i + lag];
      if (sum > best) {
        best = sum;
        bestLag = lag;
      }
    }
    if (bestLag > 0) pitches.push_back(double(sound.frequency) / bestLag);
  }
  if (pitches.empty()) return 0.0;
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  return pitches[pitches.size() / 2];
}

TEST(SpeechSynthesizer, ALineSoundsTheSameEveryTimeItIsSpoken) {
  const SpeechSynthesizer synthesizer;
  const engine::AudioSamples first = synthesizer.Speak("Hello! I am Tuffin.", kTuffin);
  EXPECT_EQ(first.frequency, synthesizer.sampleRate());
  EXPECT_EQ(first.channels, 1);
  // Whatever was said in between: the library's own carried state would change the samples.
  synthesizer.Speak("Something else entirely, to move its state on.", kLady);
  const std::vector<std::string> more = {"And twice", "in one process."};
  EXPECT_EQ(synthesizer.SpeakInOneProcess(more, kTuffin).size(), 2u);
  const engine::AudioSamples second = synthesizer.Speak("Hello! I am Tuffin.", kTuffin);
  EXPECT_EQ(first.interleaved, second.interleaved);
  EXPECT_NE(synthesizer.version().find("eSpeak NG"), std::string::npos);
}

TEST(SpeechSynthesizer, TheLettersVoiceAndTheTitleCharactersAreTwo) {
  const SpeechSynthesizer synthesizer;
  const std::string text = "We are going to read a word together.";
  const double tuffin = MedianPitch(synthesizer.Speak(text, kTuffin));
  const double lady = MedianPitch(synthesizer.Speak(text, kLady));
  EXPECT_GT(tuffin, 70.0);
  EXPECT_GT(lady, 1.4 * tuffin) << "Tuffin " << tuffin << " Hz, the letters' voice " << lady
                                << " Hz";
}

TEST(SpeechSynthesizer, WhatCannotBeSaidIsRefused) {
  const SpeechSynthesizer synthesizer;
  const auto refusal = [&](std::string_view text, const VoiceParameters& voice) -> std::string {
    try {
      synthesizer.Speak(text, voice);
    } catch (const SynthesisError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_NE(refusal("Hello", {"xx-none", "", 150, 50, 50}).find("has no voice 'xx-none'"),
            std::string::npos);
  EXPECT_NE(refusal("Hello", {"en", "nosuchvariant", 150, 50, 50}).find("has no voice"),
            std::string::npos);
  EXPECT_NE(refusal("...", kTuffin).find("silence"), std::string::npos);
  // It still speaks after a refusal, and so does a second synthesizer.
  EXPECT_FALSE(synthesizer.Speak("Yes", kTuffin).interleaved.empty());
  EXPECT_FALSE(SpeechSynthesizer().Speak("Yes", kLady).interleaved.empty());
}

}  // namespace
}  // namespace tuffin::content
