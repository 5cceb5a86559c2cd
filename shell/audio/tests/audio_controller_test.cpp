// The audio controller in a project context shaped like the game's: one spoken line at a time on
// the voice channel, sounds on the sound player, letter names by speaker, and the mix moved
// between its snapshots only when asked.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/di/scopes.h"
#include "framework/async/testing/planner_test.h"
#include "shell/audio/zarn_audio_controller.h"
#include "shell/content_configs/task_configs.h"
#include "shell/records/settings_data.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Controllers {
namespace {

using Configs::Tasks::LetterTaskConfig;
using Zarn::Audio::AudioConfig;
using Zarn::Core::Asyncs::AsyncState;
using Zarn::Core::Asyncs::Promise;

// Checks the controller resolved from the project container against small content written for each
// test. Start writes the lines, one letter and the project's content, loads them, steps the engine
// and hands back the controller, so a test calls it before Get or any read of the handles. Get
// then turns a line's name into its loaded sound, and Voice reports the clip on the voice source.
// A request is followed by a few frames before the sources are read, except where a test checks
// for an immediate effect.
class AudioControllerTest : public Shell::testing::ShellTestEngine {
 public:
  const AudioConfig* Get(const std::string& name) const {
    // Paired by position with lines, so this list and the loading list in Start must keep the same
    // order and length. Before Start, lines is empty and every name gives nullptr.
    const char* names[] = {"a", "b", "c", "own_group", "tuffin", "lady", "phoneme"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (name == names[i]) return lines[i].Result().get();
    }
    return nullptr;
  }

 protected:
  // Each line's clip lasts `seconds`; "own_group" sends its sound to the mixer's "Sounds".
  void Line(const std::string& name, double seconds, const std::string& extra = "") {
    content.Entry("clips/" + name, "clips/" + name + ".clip.json", "AudioClip",
                  R"({"length": )" + std::to_string(seconds) + "}");
    // The extra text lands inside "fields" right after the volume, so it must begin with its own
    // comma, as the "output" of own_group does.
    content.Entry("lines/" + name, "lines/" + name + ".asset.json", "Config",
                  R"({"type": "Zarn.Audio.AudioConfig", "fields": {"clip": {"$asset": "clips/)" +
                      name + R"("}, "volume": 0.5)" + extra + "}}");
  }

  // Every entry, the project's own included, is written before the content is opened. A test that
  // changes project's fields has to do so before calling this.
  ZarnAudioController& Start() {
    project.WriteTo(content);
    Line("a", 0.5);
    Line("b", 1.0);
    Line("c", 1.0);
    Line("own_group", 1.0, R"(, "output": {"$asset": "audio/mixer#Sounds"})");
    Line("tuffin", 0.5);
    Line("lady", 0.5);
    Line("phoneme", 0.5);
    content.Entry("letters/a", "letters/a.asset.json", "Config",
                  R"({"type": "TuffinWickley.Configs.Tasks.LetterTaskConfig", "fields": {
                      "letterTuffinSound": {"$asset": "lines/tuffin"},
                      "letterLadySound": {"$asset": "lines/lady"},
                      "letterLadyPhonemeSound": {"$asset": "lines/phoneme"}}})");
    EXPECT_TRUE(content.Open());
    for (const char* name : {"a", "b", "c", "own_group", "tuffin", "lady", "phoneme"}) {
      lines.push_back(engine::Assets::LoadAssetAsync<AudioConfig>(std::string("lines/") + name));
    }
    letter = engine::Assets::LoadAssetAsync<LetterTaskConfig>("letters/a");
    // The loads are asynchronous, and tests read Result() straight after Start returns, so the
    // frames are run here.
    Step(2);
    // The container is asked for the base type. Casting to a reference throws std::bad_cast if
    // another class is bound, where a pointer cast would give null.
    auto& controller = dynamic_cast<ZarnAudioController&>(
        engine::Injection::ProjectContainer().Resolve<AudioControllerBase>());
    return controller;
  }

  // The clip the voice source is playing, or "" when it is silent.
  std::string Voice(const ZarnAudioController& controller) const {
    const engine::AudioSource* source = controller.voiceSource();
    return source != nullptr && source->isPlaying() ? source->clip()->name() : "";
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
  // Filled by Start in the order Get expects; index 1, for example, is "b".
  std::vector<engine::LoadHandle<AudioConfig>> lines;
  engine::LoadHandle<LetterTaskConfig> letter;
  std::vector<std::string> journal;
};

TEST_F(AudioControllerTest, TheVoiceChannelPlaysOneLineAtATime) {
  struct Case {
    const char* name;
    // Done while line b plays; returns the state of a line it asked for, if any.
    std::function<std::shared_ptr<AsyncState>(ZarnAudioController&, AudioControllerTest&)> act;
    bool answered;        // the request gave a state
    bool bResumedEarly;   // b's awaiting flow resumed before b's end (b's state was terminated)
    std::string playing;  // the line heard afterwards
  };
  const std::vector<Case> cases = {
      {"an interrupting line replaces b",
       [](ZarnAudioController& c, AudioControllerTest& t) { return c.PlayAsync(t.Get("a"), true); },
       true, true, "a"},
      {"a line that may not interrupt is refused",
       [](ZarnAudioController& c, AudioControllerTest& t) {
         return c.PlayAsync(t.Get("a"), false);
       },
       false, false, "b"},
      {"stopping another line leaves b",
       [](ZarnAudioController& c, AudioControllerTest& t) {
         c.StopAsync(t.Get("c"));
         return nullptr;
       },
       false, false, "b"},
      {"stopping b's sound stops b",
       [](ZarnAudioController& c, AudioControllerTest& t) {
         c.StopAsync(t.Get("b"));
         return nullptr;
       },
       false, true, ""},
      {"stopping the voice stops b",
       [](ZarnAudioController& c, AudioControllerTest&) {
         c.StopAsync();
         return nullptr;
       },
       false, true, ""},
  };
  // One controller serves all the cases, so each must leave the voice silent for the next.
  ZarnAudioController& controller = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    const std::shared_ptr<AsyncState> b = controller.PlayAsync(Get("b"), true);
    ASSERT_NE(b, nullptr);
    const Promise<> bFlow = Zarn::Core::Asyncs::testing::AwaitState(b, &journal, "b resumed");
    Step(3);
    // Makes sure b is really heard before the action, so that "b" afterwards means it played on.
    ASSERT_EQ(Voice(controller), "b");

    const std::shared_ptr<AsyncState> asked = c.act(controller, *this);
    EXPECT_EQ(asked != nullptr, c.answered);
    Step(3);
    EXPECT_EQ(Voice(controller), c.playing);
    // Only b's flow can have written to the journal by now, since the flow awaiting the new line
    // is attached further down. Any entry therefore means b's state ended early.
    EXPECT_EQ(!journal.empty(), c.bResumedEarly) << "b lasts a second; 6 frames have passed";
    if (asked != nullptr) {
      EXPECT_EQ(controller.currentState(), asked);
      const Promise<> aFlow = Zarn::Core::Asyncs::testing::AwaitState(asked, &journal, "a resumed");
      // Line a lasts half a second, and the limit of 60 frames keeps a state that does not
      // complete from hanging the test.
      ASSERT_TRUE(StepUntil([&] { return aFlow.IsCompleted(); }, 60));
      EXPECT_EQ(Voice(controller), "") << "a played to its end";
    }
    // Where the action left b playing, this ends it, so its flow completes before the journal is
    // cleared and b is started again.
    controller.StopAsync();
    Step(2);
    EXPECT_TRUE(bFlow.IsCompleted());
  }
}

TEST_F(AudioControllerTest, AVoiceLineTakesItsSoundsSettingsAndGroupOrTheDefaultOne) {
  ZarnAudioController& controller = Start();
  controller.PlayAsync(Get("own_group"), true);
  Step();
  const engine::AudioSource& voice = *controller.voiceSource();
  EXPECT_FLOAT_EQ(voice.volume(), 0.5f);
  EXPECT_FALSE(voice.loop());
  ASSERT_TRUE(voice.output());
  EXPECT_EQ(voice.output()->name(), "Sounds") << "the sound's own group";
  // Line a names no output of its own. Playing it on the source that has just used "Sounds" shows
  // that the group is set again for each line and not left over.
  controller.PlayAsync(Get("a"), true);
  Step();
  ASSERT_TRUE(voice.output());
  EXPECT_EQ(voice.output()->name(), "Voice") << "the controller's default group";
  EXPECT_EQ(Voice(controller), "a");

  // The cast selects the overload for sounds, as another takes a letter. Even with interruption
  // allowed, a null sound gives no state.
  EXPECT_EQ(controller.PlayAsync(static_cast<const AudioConfig*>(nullptr), true), nullptr);
  Step();
  EXPECT_EQ(Voice(controller), "a") << "no sound leaves the line playing";
}

TEST_F(AudioControllerTest, SoundsPlayTogetherOnTheSoundPlayerAndStopByTheirSound) {
  ZarnAudioController& controller = Start();
  // Later counts are compared with this one, so sources already playing do not matter.
  const std::size_t before = engine::Audio::playingSourceCount();
  controller.Play(static_cast<const AudioConfig*>(nullptr));
  Step();
  EXPECT_EQ(engine::Audio::playingSourceCount(), before) << "no sound plays nothing";
  EXPECT_EQ(Voice(controller), "");

  controller.Play(Get("b"));
  controller.Play(Get("c"));
  // The same sound again gets a source of its own instead of restarting the first: b, c and b make
  // three.
  controller.Play(Get("b"));
  Step();
  EXPECT_EQ(engine::Audio::playingSourceCount(), before + 3);
  EXPECT_EQ(Voice(controller), "") << "sounds never take the voice source";
  controller.Stop(Get("b"));
  Step();
  EXPECT_EQ(engine::Audio::playingSourceCount(), before + 1) << "both b's stop, c plays on";
  controller.Clear();
  Step();
  EXPECT_EQ(engine::Audio::playingSourceCount(), before);
}

TEST_F(AudioControllerTest, LetterSoundsArePickedBySpeaker) {
  ZarnAudioController& controller = Start();
  const LetterTaskConfig* a = letter.Result().get();
  ASSERT_NE(a, nullptr);
  struct Case {
    int speaker;
    const char* name;
    const char* phoneme;
  };
  // The letter has no separate phoneme for speaker 0, whose name sound serves for both. Speaker 2
  // is answered like speaker 1.
  for (const Case& c :
       {Case{0, "tuffin", "tuffin"}, Case{1, "lady", "phoneme"}, Case{2, "lady", "phoneme"}}) {
    SCOPED_TRACE(c.speaker);
    EXPECT_EQ(controller.GetLetterSound(a, c.speaker), Get(c.name));
    EXPECT_EQ(controller.GetLetterPhonemeSound(a, c.speaker), Get(c.phoneme));
    // Sends "tuffin" to the sound player. For speakers 1 and 2 the voice must still be "lady",
    // which shows the two channels apart.
    controller.Play(a, 0);
    // In the second round "tuffin" has had one frame of its half second, so hearing "lady" means
    // the letter's name cut it off.
    controller.PlayAsync(a, c.speaker);
    Step();
    EXPECT_EQ(Voice(controller), c.name) << "the name, interrupting";
  }
  EXPECT_EQ(controller.GetLetterSound(nullptr, 1), nullptr);
}

TEST_F(AudioControllerTest, TheMixMovesToItsSnapshotsOnlyWhenAsked) {
  // Set before Start, which writes the project's content.
  project.settingsDataFields = R"({"_userModel": {"enableSounds": false}})";
  ZarnAudioController& controller = Start();
  ASSERT_NE(controller.SettingsData(), nullptr);
  // Shows the stored value was read, so the full volume checked below is not just the result of a
  // missing setting.
  EXPECT_FALSE(controller.SettingsData()->enableSounds);
  auto masterGroup = engine::Assets::LoadAssetAsync<engine::AudioMixerGroup>("audio/mixer#Master");
  Step();
  ASSERT_TRUE(masterGroup.Result());
  EXPECT_FLOAT_EQ(masterGroup.Result()->volumeDb(), 0.0f)
      << "the stored setting does not mute the mix at start-up";

  // No frame is stepped before the checks, so the snapshot must apply within the call. A level of
  // -80 dB is an amplitude factor of 0.0001.
  controller.EnableSounds(false);
  EXPECT_FLOAT_EQ(masterGroup.Result()->volumeDb(), -80.0f) << "at once";
  EXPECT_EQ(masterGroup.Result()->mixer().currentSnapshot()->name(), "Muted");
  controller.EnableSounds(true);
  EXPECT_FLOAT_EQ(masterGroup.Result()->volumeDb(), 0.0f);
  EXPECT_EQ(masterGroup.Result()->mixer().currentSnapshot()->name(), "Normal");
}

}  // namespace
}  // namespace TuffinWickley::Controllers
