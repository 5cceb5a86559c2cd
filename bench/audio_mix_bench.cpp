// The sound device's mix: one tick of 1/60 s at 48 kHz stereo (800 frames) with 4, 32 and 256
// looping mono voices, each resampled, scaled by its own gain and added in, the sum clipped.
// Items are voice frames, so the per-item time is the cost of one voice for one output frame.
// The anchor is a plain loop adding the same number of 16-bit samples into a stereo float
// buffer at one gain each (items likewise).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "bench_engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio_device/voice_mixer.h"

namespace {

constexpr double kTick = 1.0 / 60.0;
constexpr std::size_t kFrames = 800;  // one tick at 48 kHz

class Discard : public engine::SampleSink {
 public:
  void Write(std::span<const float> interleaved) override {
    benchmark::DoNotOptimize(interleaved.data());
  }
};

// Ten seconds of a 16-bit wave at 48 kHz, in a WAV as content has it.
std::vector<std::uint8_t> WaveFile() {
  constexpr std::uint32_t kRate = 48000;
  std::vector<std::int16_t> pcm(kRate * 10);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(i) * 0.05));
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> file(44 + dataBytes);
  const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  std::memcpy(&file[0], "RIFF", 4);
  put(4, 36 + dataBytes, 4);
  std::memcpy(&file[8], "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);  // PCM
  put(22, 1, 2);  // mono
  put(24, kRate, 4);
  put(28, kRate * 2, 4);
  put(32, 2, 2);
  put(34, 16, 2);
  std::memcpy(&file[36], "data", 4);
  put(40, dataBytes, 4);
  std::memcpy(&file[44], pcm.data(), dataBytes);
  return file;
}

void BM_MixVoices(benchmark::State& state) {
  bench::BenchEngine engine;
  const auto clip = engine::AudioClip::FromWav("Wave", WaveFile());
  engine::VoiceMixer mixer({}, std::make_unique<Discard>());
  const auto voiceCount = static_cast<std::size_t>(state.range(0));
  std::vector<engine::VoiceState> voices(voiceCount);
  for (std::size_t i = 0; i < voiceCount; ++i) {
    engine::VoiceState& voice = voices[i];
    voice.id = i + 1;
    voice.clip = clip.get();
    voice.time = 0.01 * static_cast<double>(i);
    voice.volume = 0.5f / static_cast<float>(voiceCount);
    voice.pitch = i % 2 == 0 ? 1.0f : 1.25f;  // half of them resampled off the grid
    voice.loop = true;
    mixer.OnVoiceStarted(voice);
  }
  for (auto _ : state) {
    // The clock's part: each voice one tick on, as the engine's audio phase moves it.
    mixer.OnTickBegin(kTick);
    for (engine::VoiceState& voice : voices) {
      voice.time = std::fmod(voice.time + kTick * voice.pitch, clip->length());
    }
    mixer.OnFrame(voices);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(voiceCount * kFrames));
}
BENCHMARK(BM_MixVoices)->ArgName("voices")->Arg(4)->Arg(32)->Arg(256);

void BM_AddLoopAnchor(benchmark::State& state) {
  const auto voiceCount = static_cast<std::size_t>(state.range(0));
  std::vector<std::int16_t> samples(voiceCount * kFrames);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i);
  std::vector<float> out(kFrames * 2);
  for (auto _ : state) {
    std::memset(out.data(), 0, out.size() * sizeof(float));
    for (std::size_t v = 0; v < voiceCount; ++v) {
      const std::int16_t* in = samples.data() + v * kFrames;
      const float gain = 0.5f / 32768.0f;
      for (std::size_t k = 0; k < kFrames; ++k) {
        const float x = in[k] * gain;
        out[2 * k] += x;
        out[2 * k + 1] += x;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(voiceCount * kFrames));
}
BENCHMARK(BM_AddLoopAnchor)->ArgName("voices")->Arg(4)->Arg(32)->Arg(256);

}  // namespace
