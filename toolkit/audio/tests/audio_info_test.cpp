// The playable description of a sound: how it sets up a source, plays a shot over it, and which
// descriptions count as the same sound.

#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/audio_info.h"

namespace Zarn::Audio {
namespace {

class AudioInfoTest : public engine::testing::TestEngine {
 protected:
  // The config dies when this returns. That is fine because AudioInfo copies the clip, volume,
  // output and loop flag out of it and keeps no pointer to it.
  AudioInfo Info(engine::AudioClip* clip, engine::AudioMixerGroup* output, float volume = 1.0f,
                 bool loop = false) {
    AudioConfig config;
    config.clip = clip;
    config.output = output;
    config.volume = volume;
    config.isLoop = loop;
    return AudioInfo(&config);
  }

  engine::AudioSource& Source() {
    engine::AudioSource& source =
        engine::SceneObject::Create("Source").AddComponent<engine::AudioSource>();
    // Makes sure that only the test's own calls can start the source.
    source.SetPlayOnAwake(false);
    return source;
  }

  // Stays above the groups: members are initialized in order of declaration, and both groups are
  // made by this mixer.
  engine::AudioMixer mixer{"Main"};
  engine::AudioMixerGroup& effects = mixer.AddGroup("Effects", mixer.master());
  engine::AudioMixerGroup& voice = mixer.AddGroup("Voice", mixer.master());
  std::unique_ptr<engine::AudioClip> step = engine::AudioClip::CreateSilent("Step", 1.0);
  std::unique_ptr<engine::AudioClip> ding = engine::AudioClip::CreateSilent("Ding", 0.25);
};

TEST_F(AudioInfoTest, SetupTakesTheInfosValuesAndItsOutputOrElseTheDefaultWithoutPlaying) {
  engine::AudioSource& source = Source();
  // Volume and loop differ from the helper's defaults, so the next setup on this source must
  // visibly change them back.
  Info(step.get(), &voice, 0.25f, true).SetupAudioSource(source, &effects);
  EXPECT_EQ(source.clip().get(), step.get());
  EXPECT_EQ(source.volume(), 0.25f);
  EXPECT_TRUE(source.loop());
  EXPECT_EQ(source.output().get(), &voice) << "the info's own output wins";
  // Setup only writes settings; starting the source is left to the caller.
  EXPECT_FALSE(source.isPlaying());

  // Reuses the source as the pool does: nothing of the earlier setup, neither its loop flag nor
  // its output, may remain.
  Info(ding.get(), nullptr).SetupAudioSource(source, &effects);
  EXPECT_EQ(source.output().get(), &effects);
  EXPECT_FALSE(source.loop());
  Info(ding.get(), nullptr).SetupAudioSource(source, nullptr);
  EXPECT_FALSE(source.output()) << "the engine's default output";
  EXPECT_FALSE(AudioInfo(nullptr).clip()) << "a missing config is an empty info";
}

TEST_F(AudioInfoTest, AShotPlaysOverWhatTheSourcePlaysAndLeavesItsClip) {
  engine::AudioSource& source = Source();
  // The main voice loops, so it cannot end by itself while the shot is playing.
  Info(step.get(), nullptr, 1.0f, true).SetupAudioSource(source, nullptr);
  source.Play();
  Info(ding.get(), nullptr, 0.5f).ApplyShot(source);
  // One voice for the looping clip and one for the shot, which goes through PlayOneShot and never
  // sets the source's clip.
  EXPECT_EQ(source.voiceCount(), 2u);
  EXPECT_EQ(source.clip().get(), step.get());
  // A quarter of a second is 15 frames at 60 a second, so 16 frames carry the shot past its end.
  Step(16);  // the shot's 0.25 s are over
  EXPECT_EQ(source.voiceCount(), 1u) << "the main voice plays on";
}

TEST_F(AudioInfoTest, InfosAreEqualWhenTheyNameTheSameClipAndOutput) {
  const AudioInfo base = Info(step.get(), &voice);
  struct Case {
    const char* what;
    AudioInfo other;
    bool equal;
  };
  // Only the clip and the output are compared, so the first case is equal despite its other volume
  // and loop flag. An output missing on one side only makes a difference.
  const Case cases[] = {
      {"another volume and loop flag", Info(step.get(), &voice, 0.1f, true), true},
      {"another output", Info(step.get(), &effects), false},
      {"no output", Info(step.get(), nullptr), false},
      {"another clip", Info(ding.get(), &voice), false},
  };
  // Each case is compared both ways round, as equality must not depend on which info is asked.
  for (const Case& c : cases) {
    EXPECT_EQ(base.IsEqual(c.other), c.equal) << c.what;
    EXPECT_EQ(c.other.IsEqual(base), c.equal) << c.what;
  }
  // Both sides lack a clip and an output, and missing on both sides counts as the same.
  EXPECT_TRUE(AudioInfo().IsEqual(AudioInfo(nullptr)));
}

}  // namespace
}  // namespace Zarn::Audio
