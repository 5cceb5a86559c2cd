// The device end to end, through SDL's "disk" driver, which writes what would be heard to a file
// (32-bit float stereo, as the device is opened) from SDL's own thread.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_device/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "engine/testing/wav_builder.h"

namespace engine {
namespace {

class AudioDeviceTest : public testing::TestEngine {
 protected:
  AudioDeviceTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audio-device-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _folder = pattern;
  }
  ~AudioDeviceTest() override { std::filesystem::remove_all(_folder); }

  void UseDriver(const char* driver) {
    ASSERT_FALSE(_folder.empty());
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    ::setenv("SDL_DISKAUDIOFILE", heardFile().c_str(), 1);
  }

  std::filesystem::path heardFile() const { return _folder / "heard.raw"; }

  std::vector<float> Heard() const {
    std::ifstream in(heardFile(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  AudioSource& Source() {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    return source;
  }

 private:
  std::filesystem::path _folder;
};

TEST_F(AudioDeviceTest, APlayedClipReachesTheDeviceInOrderAndAtItsLength) {
  UseDriver("disk");
  AudioDeviceOptions options;
  options.queueSeconds = 2.0;
  options.startSeconds = 2.0;  // nothing plays until the output closes: no gap can come between
  ASSERT_TRUE(AudioDevice::Install(engine(), options));
  EXPECT_TRUE(logs().Contains(LogLevel::Info, "Sound plays through the disk driver at 48000 Hz"));

  // A quarter second of samples that are never zero, so silence cannot pass for them.
  constexpr std::size_t kFrames = 12000;
  std::vector<std::int16_t> pcm(kFrames);
  for (std::size_t i = 0; i < kFrames; ++i) {
    pcm[i] = static_cast<std::int16_t>(i % 2 == 0 ? 1 + i : -1 - static_cast<int>(i));
  }
  const auto clip = AudioClip::FromWav("Count", testing::Pcm16Wav(pcm));
  ASSERT_NE(clip, nullptr);
  AudioSource& source = Source();
  source.PlayOneShot(clip.get());
  Step(30);  // the clip, then as long again of silence
  EXPECT_FALSE(source.isPlaying());
  Audio::SetOutput(nullptr);  // plays out what is queued and closes the device

  const std::vector<float> heard = Heard();
  std::size_t first = 0;
  while (first < heard.size() && heard[first] == 0.0f) ++first;
  ASSERT_LT(first + kFrames * 2, heard.size()) << "the clip is not all there";
  EXPECT_EQ(first % 2, 0u);  // begins with a left sample
  for (std::size_t i = 0; i < kFrames; ++i) {
    const float expected = static_cast<float>(pcm[i]) / 32768.0f;
    ASSERT_EQ(heard[first + 2 * i], expected) << "left, frame " << i;
    ASSERT_EQ(heard[first + 2 * i + 1], expected) << "right, frame " << i;
  }
  for (std::size_t i = first + kFrames * 2; i < heard.size(); ++i) {
    ASSERT_EQ(heard[i], 0.0f) << "sample " << i << " after the clip";
  }
  EXPECT_EQ(logs().Count(LogLevel::Warning), 0u);
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  UseDriver("no-such-driver");
  EXPECT_FALSE(AudioDevice::Install(engine()));
  EXPECT_EQ(Audio::output(), nullptr);
  EXPECT_EQ(logs().Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "No sound device could be opened ("));
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "the game runs silent"));

  // The clock goes on as in any headless run.
  const auto clip =
      AudioClip::FromWav("Beep", testing::Pcm16Wav(std::vector<std::int16_t>(800, 1)));
  AudioSource& source = Source();
  source.PlayOneShot(clip.get());
  Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(logs().Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
