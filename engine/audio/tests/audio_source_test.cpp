/*
 * Steps a test engine frame by frame and checks when audio sources start, layer, pause and drop
 * their voices. Clip lengths are chosen to be whole numbers of 1/60 s frames, so a test can name
 * the frame in which a voice must end. Sources are checked through their own state and through the
 * engine-wide count in Audio; the mixer test adds group volume, and the last test listens as an
 * installed output.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class AudioSourceTest : public testing::TestEngine {
 protected:
  // At 1/60 s a frame the clips last 60, 30 and 15 frames. The fixture owns them; the tests hand
  // out raw pointers.
  std::unique_ptr<AudioClip> song = AudioClip::CreateSilent("Song", 1.0);
  std::unique_ptr<AudioClip> line = AudioClip::CreateSilent("Line", 0.5);
  std::unique_ptr<AudioClip> blip = AudioClip::CreateSilent("Blip", 0.25);

  // Play-on-awake is off unless asked for, so in most tests a voice exists only after an explicit
  // play call.
  AudioSource& MakeSource(bool playOnAwake = false) {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(playOnAwake);
    return source;
  }
};

TEST_F(AudioSourceTest, OneShotEndsInTheFrameItsLengthIsReached) {
  AudioSource& source = MakeSource();
  source.PlayOneShot(line.get());
  EXPECT_TRUE(source.isPlaying());
  Step(29);
  EXPECT_TRUE(source.isPlaying());
  Step();  // 30 frames of 1/60 s: exactly the clip's 0.5 s
  EXPECT_FALSE(source.isPlaying());
  // The engine-wide count has to drop in the same frame as the source's own state, not one frame
  // later.
  EXPECT_EQ(Audio::playingSourceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotLayersOverALoopingMainVoice) {
  AudioSource& source = MakeSource();
  source.SetClip(song.get());
  source.SetLoop(true);
  source.Play();
  Step(6);
  source.PlayOneShot(blip.get(), 0.5f);
  EXPECT_EQ(source.voiceCount(), 2u);
  // The blip's 15 frames end here, while the main voice has run 6 + 15 = 21 frames.
  Step(15);
  EXPECT_EQ(source.voiceCount(), 1u);  // the one-shot ended, the main voice goes on
  EXPECT_NEAR(source.time(), 21.0 / 60.0, 1e-9);

  source.PlayOneShot(blip.get());
  source.Play();  // restarts the main voice only
  EXPECT_EQ(source.voiceCount(), 2u);
  EXPECT_EQ(source.time(), 0.0);
  // Long enough for the blip to end and the 60-frame song to loop: 66 - 60 leaves it 6 frames in.
  Step(66);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 6.0 / 60.0, 1e-9);  // wrapped round once
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ClockRunsOnUnscaledTimeTimesPitch) {
  AudioSource& source = MakeSource();
  source.SetClip(line.get());
  source.SetPitch(2.0f);
  Time::SetTimeScale(0.0);
  source.Play();
  // At pitch 2 the 0.5 s clip takes 0.25 s, or 15 frames, so it still plays after 14. With the
  // time scale at 0, a clock on scaled time would never end it.
  Step(14);
  EXPECT_TRUE(source.isPlaying());
  Step();
  EXPECT_FALSE(source.isPlaying());

  source.SetPitch(1.0f);
  source.Play();
  source.Pause();
  // Twice the clip's length passes. A paused voice keeps its place and still counts as a voice,
  // though isPlaying is false.
  Step(60);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.voiceCount(), 1u);
  EXPECT_EQ(source.time(), 0.0);
  source.UnPause();
  Step(30);
  EXPECT_FALSE(source.isPlaying());
  Time::SetTimeScale(1.0);
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingSilencesEveryVoice) {
  AudioSource& source = MakeSource();
  source.SetClip(song.get());
  source.SetLoop(true);

  source.Play();
  source.PlayOneShot(blip.get());
  // Both the looping main voice and the one-shot must go, hence the check on the voice count.
  source.SetEnabled(false);
  EXPECT_EQ(source.voiceCount(), 0u);
  source.Play();  // refused while disabled
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "disabled audio source"));

  source.SetEnabled(true);
  source.Play();
  source.sceneObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  Step();
  EXPECT_EQ(Audio::playingSourceCount(), 0u);
}

TEST_F(AudioSourceTest, DestroyedSourceIsAMissingRefAndLeavesTheClock) {
  AudioSource& source = MakeSource();
  // After the destruction only this ref and the global count are consulted, never the source
  // reference itself.
  Ref<AudioSource> ref(&source);
  source.SetClip(song.get());
  source.SetLoop(true);
  source.Play();
  Step();
  Destroy(source.sceneObject());
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Audio::playingSourceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesLive) {
  SceneObject& object = SceneObject::Create("Jingle");
  // Deactivating first leaves time to set the clip before the source becomes live. SetPlayOnAwake
  // is not called, so the test also relies on the flag being on by default.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(line.get());
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());

  AudioSource& quiet = MakeSource(false);
  quiet.SetClip(line.get());
  // The same off-and-on switch with the flag cleared must start nothing.
  quiet.sceneObject().SetActive(false);
  quiet.sceneObject().SetActive(true);
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, MixerSnapshotTransitionMovesGroupVolumesInDecibels) {
  AudioMixer mixer("Main");
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
  AudioMixerSnapshot& normal = mixer.AddSnapshot("Normal");
  AudioMixerSnapshot& quiet = mixer.AddSnapshot("Quiet");
  // Only this snapshot sets a volume for the group; Normal has none, so going to Normal leads back
  // to 0 dB.
  quiet.SetGroupVolumeDb(music, -20.0f);
  EXPECT_EQ(mixer.FindSnapshot("Quiet"), &quiet);
  EXPECT_EQ(mixer.FindSnapshot("Loud"), nullptr);
  EXPECT_EQ(music.path(), "Master/Music");

  AudioSource& source = MakeSource();
  source.SetVolume(0.5f);
  source.SetOutput(&music);
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.5f);

  quiet.TransitionTo(1.0);
  EXPECT_EQ(music.volumeDb(), 0.0f);
  // Halfway through the second the volume is -10 dB, because the blend is linear in decibels. As a
  // gain that is 10^(-10/20) = 0.316228, times the source's 0.5. At -20 dB the gain is 0.1, giving
  // 0.05.
  Step(30);
  EXPECT_NEAR(music.volumeDb(), -10.0f, 1e-4f);
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f * 0.316228f, 1e-5f);
  Step(30);
  EXPECT_FLOAT_EQ(music.volumeDb(), -20.0f);
  EXPECT_FALSE(mixer.isTransitioning());
  EXPECT_NEAR(source.EffectiveVolume(), 0.05f, 1e-6f);

  normal.TransitionTo(0.0);  // at once, and to the groups' defaults
  EXPECT_EQ(music.volumeDb(), 0.0f);
  EXPECT_EQ(mixer.currentSnapshot(), &normal);
  source.SetMute(true);
  EXPECT_EQ(source.EffectiveVolume(), 0.0f);
}

// Writes into vectors that belong to the test, since the output itself is handed over to Audio.
// The three pointers have no initial value and must be set before any callback runs.
class RecordingOutput : public AudioOutput {
 public:
  std::vector<VoiceId>* started;
  std::vector<VoiceId>* stopped;
  std::vector<std::size_t>* frames;
  void OnVoiceStarted(const VoiceState& voice) override { started->push_back(voice.id); }
  void OnVoiceStopped(VoiceId id) override { stopped->push_back(id); }
  void OnFrame(std::span<const VoiceState> voices) override { frames->push_back(voices.size()); }
};

TEST_F(AudioSourceTest, AnOutputFollowsTheVoices) {
  std::vector<VoiceId> started, stopped;
  std::vector<std::size_t> frames;
  auto output = std::make_unique<RecordingOutput>();
  output->started = &started;
  output->stopped = &stopped;
  output->frames = &frames;
  Audio::SetOutput(std::move(output));

  AudioSource& source = MakeSource();
  source.PlayOneShot(blip.get());
  source.PlayOneShot(line.get());
  // The blip ends in the 15th frame, so index 15, the 16th, lists one voice. The line ends in the
  // 30th, whose list is already empty.
  Step(30);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(stopped, started);  // the short one first
  EXPECT_EQ(frames.front(), 2u);
  EXPECT_EQ(frames[15], 1u);
  EXPECT_EQ(frames.back(), 0u);
}

}  // namespace
}  // namespace engine
