// The single-source sound components: a configured sound, its enable trigger, and a playlist that
// plays its tracks one after another without end.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/zarn_audio_playlist.h"
#include "toolkit/audio/zarn_audio_source.h"
#include "toolkit/audio/zarn_audio_source_trigger.h"

namespace Zarn::Audio {
namespace {

using engine::AudioSource;
using engine::SceneObject;

class AudioSourceComponentsTest : public engine::testing::TestEngine {
 protected:
  // The caller has to keep the returned config alive, since the components hold only a reference
  // to it. The volume of 0.5 lets a test see that the config was applied.
  std::unique_ptr<AudioConfig> Config(engine::AudioClip& clip, bool loop = false) {
    auto config = std::make_unique<AudioConfig>();
    config->clip = &clip;
    config->volume = 0.5f;
    config->isLoop = loop;
    return config;
  }

  // An inactive object with the component, so its fields are set before it wakes.
  template <class T>
  T& MakeAsleep(const char* name) {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    return object.AddComponent<T>();
  }

  // At 60 frames a second, 0.25 s lasts 15 frames and 0.5 s lasts 30; the playlist test counts on
  // these lengths.
  std::unique_ptr<engine::AudioClip> brush = engine::AudioClip::CreateSilent("Brush", 0.25);
  std::unique_ptr<engine::AudioClip> one = engine::AudioClip::CreateSilent("One", 0.25);
  std::unique_ptr<engine::AudioClip> two = engine::AudioClip::CreateSilent("Two", 0.5);
  std::unique_ptr<engine::AudioClip> three = engine::AudioClip::CreateSilent("Three", 0.25);
};

TEST_F(AudioSourceComponentsTest, ASourceTakesItsEngineSourceSilentAndPlaysTheConfigFromTheStart) {
  engine::AudioMixer mixer("Main");
  const auto config = Config(*brush, true);
  ZarnAudioSource& sound = MakeAsleep<ZarnAudioSource>("Brush");
  sound.audioConfig = config.get();
  // Awake has not run on the inactive object, so Play returns at its null check.
  sound.Play();  // asleep: no source yet
  EXPECT_EQ(sound.AudioSource(), nullptr);

  AudioSource& existing = sound.sceneObject().AddComponent<AudioSource>();
  // Set beforehand so that the later check can tell that Play replaced it with no output.
  existing.SetOutput(&mixer.master());
  sound.sceneObject().SetActive(true);
  ASSERT_EQ(sound.AudioSource(), &existing) << "the object's own source is taken";
  EXPECT_FALSE(existing.playOnAwake());
  // Start runs in the first frame, so only after it does silence prove that the flag was
  // respected.
  Step();
  EXPECT_FALSE(existing.isPlaying()) << "_playOnStart is off";

  sound.Play();
  EXPECT_TRUE(existing.isPlaying());
  EXPECT_EQ(existing.clip().get(), brush.get());
  EXPECT_EQ(existing.volume(), 0.5f);
  EXPECT_TRUE(existing.loop());
  EXPECT_FALSE(existing.output()) << "no output in the config: the engine's default";
  EXPECT_EQ(sound.audioInfo().clip().get(), brush.get());
  // Six frames bring the time to about 0.1 s, well short of the loop point at 0.25 s, so a time of
  // zero after the next Play can only come from the restart.
  Step(6);
  sound.Play();
  EXPECT_EQ(existing.time(), 0.0) << "a play starts from the beginning";
  sound.SetSoundEnabled(false);
  EXPECT_FALSE(existing.isPlaying());
  sound.SetSoundEnabled(true);
  EXPECT_TRUE(existing.isPlaying());
}

TEST_F(AudioSourceComponentsTest,
       ASourceWithPlayOnStartAddsItsEngineSourceAndPlaysOnItsFirstFrame) {
  const auto config = Config(*brush);
  ZarnAudioSource& sound = MakeAsleep<ZarnAudioSource>("Brush");
  sound.audioConfig = config.get();
  sound._playOnStart = true;
  sound.sceneObject().SetActive(true);
  ASSERT_NE(sound.AudioSource(), nullptr);
  EXPECT_FALSE(sound.AudioSource()->playOnAwake());
  // Waking only takes the source; the sound begins in Start, which waits for the first frame.
  EXPECT_FALSE(sound.AudioSource()->isPlaying());
  Step();
  EXPECT_TRUE(sound.AudioSource()->isPlaying());
}

TEST_F(AudioSourceComponentsTest, ATriggerPlaysOnEnableAndStopsOnDisableOnlyWhenTold) {
  // Looping, so the sound cannot end by itself and silence after the disable can only come from a
  // stop.
  const auto config = Config(*brush, true);
  for (const bool stopOnDisable : {false, true}) {
    SCOPED_TRACE(stopOnDisable ? "stop on disable" : "play on after disable");
    ZarnAudioSourceTrigger& trigger = MakeAsleep<ZarnAudioSourceTrigger>("Trigger");
    trigger._stopOnDisable = stopOnDisable;
    // Waking adds the ZarnAudioSource, and the enable that follows plays it while it has no config
    // yet, which sets up an empty info without a clip.
    trigger.sceneObject().SetActive(true);
    ZarnAudioSource* sound = trigger.GetComponent<ZarnAudioSource>();
    ASSERT_NE(sound, nullptr) << "added with the trigger";
    EXPECT_FALSE(sound->AudioSource()->isPlaying()) << "nothing to play before its config";

    sound->audioConfig = config.get();
    // Turning the component off and on runs OnEnable again, this time with a config in place.
    trigger.SetEnabled(false);
    trigger.SetEnabled(true);
    EXPECT_TRUE(sound->AudioSource()->isPlaying());
    trigger.SetEnabled(false);
    // The object stays active and only the trigger is disabled, so the sound's fate depends on
    // _stopOnDisable alone.
    EXPECT_EQ(sound->AudioSource()->isPlaying(), !stopOnDisable);
  }
}

TEST_F(AudioSourceComponentsTest, APlaylistRepeatsItsTracksInOrderOneAtATimeWithoutLooping) {
  const auto first = Config(*one);
  // Marked as looping on purpose: the playlist must override the flag, or Three would never be
  // reached.
  const auto second = Config(*two, true);
  const auto third = Config(*three);
  ZarnAudioPlaylist& playlist = MakeAsleep<ZarnAudioPlaylist>("Music");
  playlist._audioConfigs = {first.get(), second.get(), third.get()};
  playlist._playOnStart = true;
  playlist.sceneObject().SetActive(true);
  AudioSource& source = *playlist.AudioSource();
  EXPECT_FALSE(source.playOnAwake());

  std::vector<std::string> started;
  const engine::AudioClip* current = nullptr;
  // A round takes 60 frames, so 150 frames make two and a half rounds. Tracks start at frames 0,
  // 15, 45, 60, 75, 105, 120 and 135, which gives the eight names expected below.
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    // A new track is noticed by its change of clip. This works because neighbours in the list
    // differ, also where Three is followed by One.
    if (source.clip().get() != current && source.isPlaying()) {
      current = source.clip().get();
      started.push_back(current->name());
      EXPECT_FALSE(source.loop()) << current->name();
    }
  }
  // 15 + 30 + 15 frames a round, the first track starting in the first frame.
  EXPECT_EQ(started,
            (std::vector<std::string>{"One", "Two", "Three", "One", "Two", "Three", "One", "Two"}));

  playlist.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(playlist.isQueued());
  // Gives Update several frames in which a queue left behind would start a track.
  Step(5);
  EXPECT_FALSE(source.isPlaying()) << "nothing plays without a queue";
  playlist.Play();
  // Play only fills the queue; the track starts in the Update of this frame.
  Step();
  EXPECT_EQ(source.clip().get(), one.get()) << "a new play starts at the first track";

  // The fresh queue begins with One again, so One would be heard a second time once the current
  // play ends.
  playlist.Play();  // a fresh queue; the sounding track plays on
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip().get(), one.get());
}

TEST_F(AudioSourceComponentsTest, AnEmptyPlaylistPlaysNothing) {
  ZarnAudioPlaylist& playlist = MakeAsleep<ZarnAudioPlaylist>("Music");
  playlist._playOnStart = true;
  playlist.sceneObject().SetActive(true);
  Step(3);
  // Play makes a queue even from an empty list, so the playlist counts as queued. Update then
  // returns at its check for an empty queue, before it takes a front element or touches the
  // source, which is why no clip is set.
  EXPECT_TRUE(playlist.isQueued());
  EXPECT_FALSE(playlist.AudioSource()->isPlaying());
  EXPECT_FALSE(playlist.AudioSource()->clip());
}

}  // namespace
}  // namespace Zarn::Audio
