// What a child hears of the voice channel and the mix, through SDL's "disk" driver, which writes
// the device's sound to a file (32-bit float stereo): one line at a time, a line cut off by the
// next, and nothing once the sound is switched off.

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
#include "engine/audio_device/audio_device.h"
#include "engine/audio_device/audio_device_options.h"
#include "engine/di/scopes.h"
#include "engine/testing/wav_builder.h"
#include "shell/audio/zarn_audio_controller.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Controllers {
namespace {

using Zarn::Audio::AudioConfig;

constexpr double kRate = 48000.0;  // the device's frames a second

class AudioHeardTest : public Shell::testing::ShellTestEngine {
 protected:
  AudioHeardTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audio-heard-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _folder = pattern;
  }
  ~AudioHeardTest() override { std::filesystem::remove_all(_folder); }

  void SetUp() override {
    ShellTestEngine::SetUp();
    ASSERT_FALSE(_folder.empty());
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (_folder / "heard.raw").c_str(), 1);
    engine::AudioDeviceOptions options;
    options.queueSeconds = 2.0;
    options.startSeconds = 2.0;  // nothing plays until the output closes: no gap can come between
    ASSERT_TRUE(engine::AudioDevice::Install(engine(), options));

    project.WriteTo(content);
    // Square waves, so every sample is sound: "quiet" at a level, "loud" at twice that level.
    Line("quiet", 0.5, 4000);
    Line("loud", 0.25, 8000);
    ASSERT_TRUE(content.Open());
    for (const char* name : {"quiet", "loud"}) {
      lines.push_back(engine::Assets::LoadAssetAsync<AudioConfig>(std::string("lines/") + name));
    }
    Step(2);
  }

  void Line(const std::string& name, double seconds, std::int16_t level) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      pcm[i] = static_cast<std::int16_t>(i % 2 == 0 ? level : -level);
    }
    const std::vector<std::uint8_t> wav = engine::testing::Pcm16Wav(pcm);
    content.Entry("clips/" + name, "clips/" + name + ".wav", "AudioClip",
                  std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
    content.Entry("lines/" + name, "lines/" + name + ".asset.json", "Config",
                  R"({"type": "Zarn.Audio.AudioConfig", "fields": {"clip": {"$asset": "clips/)" +
                      name + R"("}}})");
  }

  AudioControllerBase& Controller() {
    return engine::Injection::ProjectContainer().Resolve<AudioControllerBase>();
  }

  // The left channel of what the device was given, once it has closed.
  std::vector<float> Heard() {
    engine::Audio::SetOutput(nullptr);  // plays out what is queued and closes the device
    std::ifstream in(_folder / "heard.raw", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::vector<float> left;
    for (std::size_t i = 0; i < samples.size(); i += 2) left.push_back(std::fabs(samples[i]));
    return left;
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
  std::vector<engine::LoadHandle<AudioConfig>> lines;

 private:
  std::filesystem::path _folder;
};

TEST_F(AudioHeardTest, OneLineIsHeardAtATimeAndNothingOnceTheSoundIsOff) {
  AudioControllerBase& audio = Controller();
  const AudioConfig* quiet = lines[0].Result().get();
  const AudioConfig* loud = lines[1].Result().get();
  ASSERT_NE(quiet, nullptr);
  ASSERT_NE(loud, nullptr);

  ASSERT_NE(audio.PlayAsync(quiet, true), nullptr);
  StepSeconds(0.1);
  EXPECT_EQ(audio.PlayAsync(quiet, false), nullptr) << "refused while a line plays";
  ASSERT_NE(audio.PlayAsync(loud, true), nullptr) << "cuts the quiet line off";
  StepSeconds(0.4);  // the loud line to its end, then silence
  audio.EnableSounds(false);
  ASSERT_NE(audio.PlayAsync(quiet, true), nullptr);
  StepSeconds(0.6);  // the whole quiet line, muted

  const std::vector<float> heard = Heard();
  const float quietLevel = 4000.0f / 32768.0f;
  const float loudLevel = 8000.0f / 32768.0f;
  auto near = [](float got, float want) { return std::fabs(got - want) < want * 0.02f; };
  std::size_t quietFrames = 0;
  std::size_t loudFrames = 0;
  std::size_t soundFrames = 0;
  float loudest = 0.0f;
  std::size_t firstLoud = heard.size();
  std::size_t lastQuiet = 0;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    loudest = std::max(loudest, heard[i]);
    if (heard[i] > quietLevel * 0.01f) ++soundFrames;
    if (near(heard[i], quietLevel)) {
      ++quietFrames;
      lastQuiet = i;
    }
    if (near(heard[i], loudLevel)) {
      ++loudFrames;
      firstLoud = std::min(firstLoud, i);
    }
  }
  EXPECT_NEAR(quietFrames / kRate, 0.1, 0.02) << "the quiet line until it was cut off";
  EXPECT_NEAR(loudFrames / kRate, 0.25, 0.02) << "the loud line whole";
  EXPECT_LT(lastQuiet, firstLoud) << "the quiet line is not heard again after the cut";
  EXPECT_LT(loudest, loudLevel * 1.05f) << "never two lines at once";
  EXPECT_LT(soundFrames / kRate, 0.1 + 0.25 + 0.03) << "the muted line is not heard";
}

}  // namespace
}  // namespace TuffinWickley::Controllers
