/*
 * Drives the voice mixer tick by tick and checks the samples that come out. A typical test plays a
 * clip of known values on a source and calls Step; the mixer, set as the audio output, writes
 * interleaved blocks to a sink that stores them in the fixture. Tests read one channel back, so an
 * index counts frames since recording began or was last cleared: by default, tick n starts at 800
 * * n.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_device/voice_mixer.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "engine/testing/wav_builder.h"

namespace engine {
namespace {

// One step of 16-bit PCM as a float. It is a power of two, so dividing by it is exact and whole
// sample values can be compared with EXPECT_EQ.
constexpr float kUnit = 1.0f / 32768.0f;

// Holds only a reference, so the list must be alive whenever Write runs. Each call adds one block,
// so tests can count blocks too.
class Recording : public SampleSink {
 public:
  explicit Recording(std::vector<std::vector<float>>& blocks) : _blocks(blocks) {}
  void Write(std::span<const float> interleaved) override {
    _blocks.emplace_back(interleaved.begin(), interleaved.end());
  }

 private:
  std::vector<std::vector<float>>& _blocks;
};

// Clips whose samples count up from 1, so every sample says where it came from.
std::vector<std::int16_t> Ramp(std::size_t count, int from = 1, int by = 1) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(from + by * i);
  return samples;
}

class VoiceMixerTest : public testing::TestEngine {
 protected:
  // 48 kHz stereo unless told: 800 frames a tick of 1/60 s.
  VoiceMixer& UseMixer(MixFormat format = {}) {
    auto mixer = std::make_unique<VoiceMixer>(format, std::make_unique<Recording>(blocks));
    VoiceMixer& made = *mixer;
    Audio::SetOutput(std::move(mixer));
    return made;
  }

  std::unique_ptr<AudioClip> Clip(const std::vector<std::int16_t>& samples, int channels = 1,
                                  std::uint32_t frequency = 48000) {
    auto clip = AudioClip::FromWav("Clip", testing::Pcm16Wav(samples, channels, frequency));
    EXPECT_NE(clip, nullptr);
    return clip;
  }

  AudioSource& Source() {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    return source;
  }

  // Every block so far, one channel of it, in sample units.
  std::vector<float> Heard(int channel = 0, int channels = 2) const {
    std::vector<float> out;
    for (const auto& block : blocks) {
      // In stereo, channel 1 sits at 1, 3, 5 and so on; `channels` must match the mixer's format.
      for (std::size_t i = static_cast<std::size_t>(channel); i < block.size();
           i += static_cast<std::size_t>(channels)) {
        out.push_back(block[i] / kUnit);
      }
    }
    return out;
  }

  std::vector<std::vector<float>> blocks;
};

TEST_F(VoiceMixerTest, AClipIsHeardSampleForSampleForItsWholeLength) {
  const VoiceMixer& mixer = UseMixer();
  // 1.5 ticks long: the voice ends inside the second tick and is heard to its last sample.
  const auto clip = Clip(Ramp(1200));
  Source().PlayOneShot(clip.get());
  // 2400 frames in all: 800 of clip, then 400 of clip and 400 of silence, then a silent block.
  Step(3);
  ASSERT_EQ(blocks.size(), 3u);
  for (const auto& block : blocks) EXPECT_EQ(block.size(), 1600u);  // 800 stereo frames

  const std::vector<float> left = Heard(0), right = Heard(1);
  for (std::size_t i = 0; i < 2400; ++i) {
    const float expected = i < 1200 ? static_cast<float>(i + 1) : 0.0f;
    ASSERT_EQ(left[i], expected) << "frame " << i;
    ASSERT_EQ(right[i], expected) << "frame " << i;
  }
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(VoiceMixerTest, TheTickDecidesHowMuchSoundThereIs) {
  MixFormat cd;
  cd.frequency = 44100;  // 735 frames in 1/60 s
  UseMixer(cd);
  Step(4);
  ASSERT_EQ(blocks.size(), 4u);
  for (const auto& block : blocks) EXPECT_EQ(block.size(), 1470u);

  // Ticks of a third of a frame's time add up; none of it is lost.
  blocks.clear();
  for (int i = 0; i < 3; ++i) {
    // This is a third of a frame at 44100 Hz, so the mixer has to carry the fraction over;
    // rounding each tick down would give no frame at all.
    Audio::output()->OnTickBegin(1.0 / 132300.0);
    Audio::output()->OnFrame({});
  }
  std::size_t total = 0;
  for (const auto& block : blocks) total += block.size();
  EXPECT_EQ(total, 2u);  // one stereo frame
}

TEST_F(VoiceMixerTest, VolumeMuteAndTheMixerGroupScaleTheSoundAndGlideBetweenTicks) {
  UseMixer();
  // A constant level, so a change in the output comes from the gain: volume 0.5 gives 5000, and
  // -20 dB, a factor of 0.1, brings that to 500.
  const std::vector<std::int16_t> loud(48000, 10000);
  const auto clip = Clip(loud);
  AudioMixer mixer("Main");
  AudioMixerGroup& speech = mixer.AddGroup("Speech", mixer.master());
  AudioMixerSnapshot& quiet = mixer.AddSnapshot("Quiet");
  quiet.SetGroupVolumeDb(speech, -20.0f);

  AudioSource& source = Source();
  source.SetClip(clip.get());
  source.SetOutput(&speech);
  source.SetVolume(0.5f);
  source.Play();
  Step();
  EXPECT_FLOAT_EQ(Heard().back(), 5000.0f);

  quiet.TransitionTo(0.0);
  Step();
  // The block glides from the old gain to the new one, ending on it.
  const std::vector<float> glide = Heard();
  // The drop of 4500 is spread over 800 frames, 5.625 each, so the first frame is already one step
  // down and the middle is near 2750.
  EXPECT_NEAR(glide[800], 5000.0f - 4500.0f / 800.0f, 0.1f);
  EXPECT_NEAR(glide[1200], 2750.0f, 10.0f);
  EXPECT_NEAR(glide.back(), 500.0f, 0.01f);

  source.SetMute(true);
  // Two ticks, as the first may still be gliding down to zero.
  Step(2);
  EXPECT_EQ(Heard().back(), 0.0f);
}

TEST_F(VoiceMixerTest, PitchAndTheClipsRateAreResampledLinearly) {
  UseMixer();
  const auto half = Clip(Ramp(500, 0, 50), 1, 24000);  // 0, 50, 100, ... at half the rate
  AudioSource& source = Source();
  source.SetClip(half.get());
  source.Play();
  Step();
  const std::vector<float> slow = Heard();
  // Each source step of 50 covers two output frames, so odd frames fall halfway between samples.
  // Only 400 of the 500 samples are used.
  for (std::size_t i = 0; i < 800; ++i) ASSERT_NEAR(slow[i], 25.0f * i, 0.01f) << i;

  blocks.clear();
  const auto full = Clip(Ramp(4000, 0, 4));
  source.SetClip(full.get());
  source.SetPitch(1.5f);
  source.Play();
  Step();
  const std::vector<float> fast = Heard();
  // The read position moves 1.5 samples a frame: frame 1 falls between 4 and 8 and gives 6.
  for (std::size_t i = 0; i < 800; ++i) ASSERT_NEAR(fast[i], 6.0f * i, 0.01f) << i;
  EXPECT_NEAR(source.time(), 1200.0 / 48000.0, 1e-9);  // the clock agrees
}

TEST_F(VoiceMixerTest, LoopsWrapAndStopPauseAndSetTimeAreHeardAtOnce) {
  const VoiceMixer& mixer = UseMixer();
  const auto clip = Clip(Ramp(500));
  AudioSource& source = Source();
  source.SetClip(clip.get());
  source.SetLoop(true);
  source.Play();
  // 800 frames are one pass of 500 plus 300 of the next, leaving the voice at position 300.
  Step();
  std::vector<float> heard = Heard();
  EXPECT_EQ(heard[499], 500.0f);
  EXPECT_EQ(heard[500], 1.0f);  // round again
  EXPECT_EQ(heard[799], 300.0f);

  source.Pause();
  Step();
  heard = Heard();
  EXPECT_EQ(heard[800], 0.0f);
  EXPECT_EQ(heard[1599], 0.0f);
  source.UnPause();
  Step();
  heard = Heard();
  EXPECT_EQ(heard[1600], 301.0f);  // where it paused

  // The last tick ran from 300 to 1100, which wraps to 100. Position 50 holds 51, as the ramp
  // starts at 1.
  source.SetTime(50.0 / 48000.0);  // the mixer was at 100
  Step();
  heard = Heard();
  EXPECT_EQ(heard[2400], 51.0f);

  source.Stop();
  Step();
  heard = Heard();
  EXPECT_EQ(heard[3200], 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(VoiceMixerTest, VoicesAddUpAndTheSumIsClipped) {
  UseMixer();
  const auto first = Clip(std::vector<std::int16_t>(4800, 1000));
  const auto second = Clip(std::vector<std::int16_t>(4800, 2000));
  const auto loud = Clip(std::vector<std::int16_t>(4800, 30000));
  AudioSource& source = Source();
  source.PlayOneShot(first.get());
  source.PlayOneShot(second.get());
  Step();
  EXPECT_EQ(Heard().back(), 3000.0f);
  // The first two clips last six ticks and still sound, so the unclipped sum would be 3000 + 60000
  // = 63000.
  source.PlayOneShot(loud.get());
  source.PlayOneShot(loud.get());
  Step();
  EXPECT_EQ(Heard().back(), 32768.0f);  // 1.0, the loudest there is
}

TEST_F(VoiceMixerTest, ChannelsAreSpreadOrFoldedToTheOutputs) {
  MixFormat mono;
  mono.channels = 1;
  UseMixer(mono);
  // Two frames of 100 and 300: folding to mono averages them to 200, and frame 2 is past the end.
  const auto stereo = Clip({100, 300, 100, 300}, 2);
  Source().PlayOneShot(stereo.get());
  Step();
  const std::vector<float> heard = Heard(0, 1);
  ASSERT_EQ(heard.size(), 800u);
  EXPECT_EQ(heard[0], 200.0f);
  EXPECT_EQ(heard[1], 200.0f);
  EXPECT_EQ(heard[2], 0.0f);
}

TEST_F(VoiceMixerTest, AnOutputSetWhileVoicesPlayHearsThemFromWhereTheClockIs) {
  const auto clip = Clip(Ramp(4800));
  AudioSource& source = Source();
  source.SetClip(clip.get());
  source.Play();
  // Two ticks pass before the mixer is set, so the clock is at sample 1600, whose value is 1601.
  Step(2);
  const VoiceMixer& mixer = UseMixer();
  Step();
  const std::vector<float> heard = Heard();
  EXPECT_EQ(heard[0], 1601.0f);
  EXPECT_EQ(heard[799], 2400.0f);

  const auto silent = AudioClip::CreateSilent("Silent", 1.0);
  source.PlayOneShot(silent.get());  // no samples: nothing to follow
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

}  // namespace
}  // namespace engine
