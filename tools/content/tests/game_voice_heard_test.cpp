// The game's spoken lines as a child hears them: played on the audio controller's voice channel
// of the game's own project context, through SDL's "disk" driver, which writes the device's
// sound to a file (32-bit float stereo at 48 kHz). Each line is heard for as long as its clip
// speaks, at the clip's own speed, in each language.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio_device/audio_device.h"
#include "engine/audio_device/audio_device_options.h"
#include "engine/di/scopes.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/testing/shell_test_engine.h"
#include "toolkit/audio/audio_config.h"

namespace tuffin::content {
namespace {

using TuffinWickley::Controllers::AudioControllerBase;
using Zarn::Audio::AudioConfig;

constexpr double kDeviceRate = 48000.0;

// Seconds of `samples` (at `rate`, one channel every `step` values) in 20 ms windows loud
// enough to be heard: speech, not the pauses between its words.
double SpokenSeconds(const std::vector<float>& samples, double rate, std::size_t step) {
  const auto window = static_cast<std::size_t>(rate / 50.0) * step;
  std::size_t loud = 0;
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double energy = 0.0;
    for (std::size_t i = start; i < start + window; i += step) energy += samples[i] * samples[i];
    loud += std::sqrt(energy * static_cast<double>(step) / static_cast<double>(window)) > 0.015;
  }
  return static_cast<double>(loud) / 50.0;
}

class GameVoiceHeardTest : public TuffinWickley::Shell::testing::ShellTestEngine {
 protected:
  GameVoiceHeardTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "voice-heard-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _folder = pattern;
  }
  ~GameVoiceHeardTest() override { std::filesystem::remove_all(_folder); }

  void SetUp() override {
    ShellTestEngine::SetUp();
    ASSERT_FALSE(_folder.empty());
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (_folder / "heard.raw").c_str(), 1);
    engine::AudioDeviceOptions options;
    options.queueSeconds = 8.0;
    options.startSeconds = 8.0;  // nothing plays until the output closes: no gap can come between
    ASSERT_TRUE(engine::AudioDevice::Install(engine(), options));
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE))
        << "the build makes the cache before this test";
  }

  // The left channel of what the device was given, once it has closed.
  std::vector<float> Heard() {
    engine::Audio::SetOutput(nullptr);  // plays out what is queued and closes the device
    std::ifstream in(_folder / "heard.raw", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

 private:
  std::filesystem::path _folder;
};

TEST_F(GameVoiceHeardTest, EachLanguagesLineIsHeardAsLongAsItsClipSpeaks) {
  auto& audio = engine::Injection::ProjectContainer().Resolve<AudioControllerBase>();
  std::vector<engine::LoadHandle<AudioConfig>> lines;
  for (const char* address : {"Voice/Tuffin/Greeting/Hello_en", "Voice/Tuffin/Greeting/Hello_ru"}) {
    lines.push_back(engine::Assets::LoadAssetAsync<AudioConfig>(address));
  }
  ASSERT_TRUE(StepUntil([&] { return lines[0].IsDone() && lines[1].IsDone(); }));
  double clipsSpeak = 0.0;
  for (const auto& line : lines) {
    ASSERT_EQ(line.Status(), engine::LoadStatus::Succeeded) << line.address() << line.error();
    const engine::AudioClip* clip = line.Result()->clip.get();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->samples(), nullptr);
    const engine::AudioSamples& sound = *clip->samples();
    std::vector<float> own(sound.interleaved.size());
    for (std::size_t i = 0; i < own.size(); ++i) own[i] = sound.interleaved[i] / 32768.0f;
    const double speaks = SpokenSeconds(own, sound.frequency, 1);
    EXPECT_GT(speaks, 0.5) << line.address();
    clipsSpeak += speaks;

    ASSERT_NE(audio.PlayAsync(line.Result().get(), true), nullptr) << line.address();
    StepSeconds(clip->length() + 0.3);
  }
  const double heard = SpokenSeconds(Heard(), kDeviceRate, 2);
  EXPECT_NEAR(heard, clipsSpeak, 0.15 * clipsSpeak)
      << "both lines whole, at their own speed: " << heard << " s heard of " << clipsSpeak << " s";
  for (const auto& line : lines) engine::Assets::Release(line);
}

}  // namespace
}  // namespace tuffin::content
