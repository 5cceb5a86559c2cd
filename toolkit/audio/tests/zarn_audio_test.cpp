// The pooled sound player on the headless audio clock: a source per sound, stops by clip, sources
// given back on the first frame they are silent and reused oldest first.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_engine.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/zarn_audio.h"

namespace Zarn::Audio {
namespace {

using engine::AudioSource;

// Exercises a pooled sound player against a clock that moves only when a test calls Step, so clip
// lengths translate into exact frame counts. Each test plays or stops sounds through configs,
// steps some frames, then compares the player's playing and idle counts with the audio sources
// found under the player's object. The fixture owns the clips and configs only point at them. A
// stopped or finished source still counts as playing until the next step collects it, whereas
// Clear takes effect at once.
class ZarnAudioTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    engine::SceneObject& prototype = engine::SceneObject::Create("Voice");
    // The prototype stays inactive and does not play on awake, so it makes no sound of its own and
    // only serves as the template for pooled sources.
    prototype.SetActive(false);
    AudioSource& source = prototype.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    audio = &engine::SceneObject::Create("Audio").AddComponent<ZarnAudio>();
    audio->_prototype = &source;
  }

  // 15, 30 and 60 frames of 1/60 s.
  std::unique_ptr<engine::AudioClip> blip = engine::AudioClip::CreateSilent("Blip", 0.25);
  std::unique_ptr<engine::AudioClip> line = engine::AudioClip::CreateSilent("Line", 0.5);
  std::unique_ptr<engine::AudioClip> song = engine::AudioClip::CreateSilent("Song", 1.0);

  static std::unique_ptr<AudioConfig> Config(engine::AudioClip& clip, bool loop = false) {
    auto config = std::make_unique<AudioConfig>();
    config->clip = &clip;
    config->isLoop = loop;
    return config;
  }

  // The pooled sources, in the order they were made.
  std::vector<AudioSource*> Sources() const {
    std::vector<AudioSource*> sources;
    const engine::Transform& root = audio->transform();
    // Idle sources remain children of the audio object, so this list covers them too and its size
    // shows whether a play made a new source or reused one.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      sources.push_back(root.GetChild(i).sceneObject().GetComponent<AudioSource>());
    }
    return sources;
  }
  // The player is null until the first Play, so this and Idle may only be called after one.
  std::size_t Playing() const { return audio->player()->playingCount(); }
  std::size_t Idle() const { return audio->player()->pool().idleCount(); }

  ZarnAudio* audio = nullptr;
};

TEST_F(ZarnAudioTest, TwoPlaysOfOneConfigSoundTogetherAndOneStopSilencesBoth) {
  const auto config = Config(*song);
  ZarnAudioExtensions::Play(*audio, config.get());
  ZarnAudioExtensions::Play(*audio, config.get());
  const std::vector<AudioSource*> sources = Sources();
  ASSERT_EQ(sources.size(), 2u) << "a source is never shared";
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  EXPECT_EQ(sources[0]->clip().get(), song.get());
  // Ten of the song's sixty frames: both sources are still mid-clip, so the silence checked below
  // can only come from Stop.
  Step(10);

  ZarnAudioExtensions::Stop(*audio, config.get());
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  EXPECT_EQ(Playing(), 2u) << "taken back by the next pass, not by Stop";
  Step();
  EXPECT_EQ(Playing(), 0u);
  EXPECT_EQ(Idle(), 2u);
  EXPECT_FALSE(sources[0]->sceneObject().activeSelf());
  EXPECT_FALSE(sources[1]->sceneObject().activeSelf());
}

TEST_F(ZarnAudioTest, ASoundThatEndsGivesItsSourceBackThatFrameAndSourcesAreReusedOldestFirst) {
  const auto shorter = Config(*blip);
  const auto longer = Config(*line);
  ZarnAudioExtensions::Play(*audio, shorter.get());
  ZarnAudioExtensions::Play(*audio, longer.get());
  const std::vector<AudioSource*> sources = Sources();
  ASSERT_EQ(sources.size(), 2u);
  // 14 frames are about 0.233 s, just short of the blip's 0.25 s, so both sounds must still be
  // counted.
  Step(14);
  EXPECT_EQ(Playing(), 2u);
  Step();  // the blip's 0.25 s are reached in this frame's audio clock
  EXPECT_EQ(Playing(), 1u);
  EXPECT_FALSE(sources[0]->sceneObject().activeSelf());
  EXPECT_TRUE(sources[1]->isPlaying());
  Step(15);  // the line ends too, fifteen frames later
  EXPECT_EQ(Playing(), 0u);
  EXPECT_EQ(Idle(), 2u);

  // The order is swapped on purpose: sources[0] last played the blip and must now get the line,
  // which tells oldest-first reuse from taking the most recently freed source.
  ZarnAudioExtensions::Play(*audio, longer.get());
  ZarnAudioExtensions::Play(*audio, shorter.get());
  EXPECT_EQ(Sources().size(), 2u) << "no new source while one is idle";
  EXPECT_EQ(sources[0]->clip().get(), line.get()) << "the source idle first is reused first";
  EXPECT_EQ(sources[1]->clip().get(), blip.get());
  EXPECT_TRUE(sources[0]->sceneObject().activeSelf());
  EXPECT_TRUE(sources[0]->isPlaying());
}

TEST_F(ZarnAudioTest, ConfigsThatShareAClipShareItsStop) {
  const auto first = Config(*song);
  const auto second = Config(*song);
  const auto other = Config(*line);
  ZarnAudioExtensions::Play(*audio, first.get());
  ZarnAudioExtensions::Play(*audio, second.get());
  ZarnAudioExtensions::Play(*audio, other.get());
  // Stopping through the second config must also silence the first one's sound, because sounds are
  // matched by clip and not by config.
  ZarnAudioExtensions::Stop(*audio, second.get());
  Step();
  EXPECT_EQ(Playing(), 1u);
  EXPECT_TRUE(Sources()[2]->isPlaying()) << "another clip plays on";

  ZarnAudioExtensions::Stop(*audio, Config(*blip).get());  // nothing plays it
  Step();
  EXPECT_EQ(Playing(), 1u);
  EXPECT_TRUE(Sources()[2]->isPlaying());
}

TEST_F(ZarnAudioTest, ALoopKeepsItsSourceUntilStoppedOrCleared) {
  const auto loop = Config(*blip, true);
  ZarnAudioExtensions::Play(*audio, loop.get());
  // 100 frames are more than six lengths of the 15-frame blip, so a sound that did not loop would
  // have ended long before.
  Step(100);
  EXPECT_EQ(Playing(), 1u);
  EXPECT_TRUE(Sources()[0]->isPlaying());
  ZarnAudioExtensions::Stop(*audio, loop.get());
  Step();
  EXPECT_EQ(Playing(), 0u);

  // The loop takes the idle source again and the song needs a second one, hence two idle sources
  // after Clear.
  ZarnAudioExtensions::Play(*audio, loop.get());
  // This config is destroyed at the end of the statement while its sound plays on, so the player
  // must not need it after Play returns.
  ZarnAudioExtensions::Play(*audio, Config(*song).get());
  Step(3);
  audio->Clear();
  EXPECT_EQ(Playing(), 0u) << "cleared at once";
  EXPECT_EQ(Idle(), 2u);
  for (const AudioSource* source : Sources()) {
    EXPECT_FALSE(source->sceneObject().activeSelf());
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(ZarnAudioTest, ClearBeforeAnyPlayDoesNothingAndSoundsWithoutOutputUseTheDefault) {
  audio->Clear();
  // Clear must not create the player; it appears with the first Play.
  EXPECT_EQ(audio->player(), nullptr);

  engine::AudioMixer mixer("Main");
  engine::AudioMixerGroup& effects = mixer.AddGroup("Effects", mixer.master());
  engine::AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  // The default is set before the first Play; only the config without an output of its own should
  // pick it up.
  audio->_defaultOutput = &effects;
  const auto plain = Config(*song);
  auto routed = Config(*song);
  routed->output = &music;
  ZarnAudioExtensions::Play(*audio, plain.get());
  ZarnAudioExtensions::Play(*audio, routed.get());
  EXPECT_EQ(Sources()[0]->output().get(), &effects);
  EXPECT_EQ(Sources()[1]->output().get(), &music);
  // The mixer is local to this test, so the sounds routed to its groups are cleared while it still
  // exists.
  audio->Clear();
}

TEST_F(ZarnAudioTest, APlayerWithoutAPrototypeLogsAndPlaysNothing) {
  audio->_prototype = nullptr;
  ZarnAudioExtensions::Play(*audio, Config(*song).get());
  // Play creates the player even without a prototype, otherwise this call would dereference null.
  EXPECT_EQ(Playing(), 0u);
  EXPECT_EQ(Sources().size(), 0u);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "no prototype audio source"));
}

}  // namespace
}  // namespace Zarn::Audio
