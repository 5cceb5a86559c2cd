/*
 * Drives the character through speeches, reactions, moves and hiding with a hand-built animator
 * graph and a fake voice channel. A test asks for an action, gets a promise back, then alternates
 * between ending the voice line and stepping frames, and checks when the promise completes against
 * the flags and the pose. Voice and animator advance separately: a line ends only through the
 * channel, while poses change only as frames are stepped. The fixture's animator and voice members
 * link the two sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "framework/async/async_state.h"
#include "minigames/framework/tuffin/tuffin_controller.h"
#include "minigames/framework/tuffin/tuffin_types.h"
#include "minigames/testing/minigames_test_engine.h"
#include "shell/audio/audio_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::SpeakingParams;
using Components::TuffinController;
using Components::TuffinSpeakingType;
using Zarn::Audio::AudioConfig;
using Zarn::Core::Asyncs::AsyncState;

// Reads completion without awaiting, so a test can ask at any point between frames whether a call
// is still pending.
bool Done(const TuffinController::Promise& promise) { return promise.GetAwaiter().IsCompleted(); }

// A voice line that ends when the test says so.
class HeldLine final : public AsyncState {
 public:
  // Stepping frames does not finish the line; its completion comes from ReportComplete in
  // VoiceChannel::EndLine.
  void Update() override {}
  void Terminate() override {}
};

// The voice channel as the character meets it: one line at a time, each ended by the test or
// by a stop while it is the current one.
class VoiceChannel final : public Controllers::AudioControllerBase {
 public:
  void Initialize() override {}
  // The members that do nothing leave no trace in played or stopped; the lists are filled by the
  // PlayAsync and StopAsync overloads that take an AudioConfig.
  void Play(const AudioConfig*) override {}
  void Play(const LetterTaskConfig*, int) override {}
  std::shared_ptr<AsyncState> PlayAsync(const AudioConfig* line, bool) override {
    played.push_back(line);
    current = line;
    // A new line replaces the state of the one before without completing it. An earlier speech
    // that ends on a takeover therefore cannot have ended because its line finished.
    state = std::make_shared<HeldLine>();
    return state;
  }
  std::shared_ptr<AsyncState> PlayAsync(const LetterTaskConfig*, int) override { return {}; }
  void Stop(const AudioConfig*) override {}
  void StopAsync() override {}
  void StopAsync(const AudioConfig* line) override {
    // Each request is recorded, even for a line that is no longer current, so a test can detect a
    // stop that should not have been made. A stale request ends nothing.
    stopped.push_back(line);
    if (line == current) EndLine();
  }
  void Clear() override {}
  AudioConfig* GetLetterSound(const LetterTaskConfig*, int) override { return nullptr; }
  AudioConfig* GetLetterPhonemeSound(const LetterTaskConfig*, int) override { return nullptr; }
  void EnableSounds(bool) override {}

  void EndLine() {
    // Both members are emptied before completion is reported, because the report may resume a
    // waiting flow at once. If that flow plays another line, its current and state survive.
    current = nullptr;
    if (auto ending = std::exchange(state, nullptr)) ending->ReportComplete();
  }

  std::vector<const AudioConfig*> played;
  std::vector<const AudioConfig*> stopped;
  const AudioConfig* current = nullptr;
  std::shared_ptr<AsyncState> state;
};

class TuffinControllerTest : public MinigamesTestEngine<RegisterFrameworkTuffinTypes> {
 protected:
  // The character's poses: idle (with pencils once "WithPencils" fires), speaking and its arm-up
  // form, a quarter-second reaction back to the plain idle, beard shaking and walking.
  static std::shared_ptr<const engine::AnimatorGraph> Graph() {
    // Both speaking poses are left when Speaking goes false, whichever arm flag is set.
    // SpeakingDefault and SpeakingArmsLocked choose no state here, so tests read them as flags.
    // Reacting and BeardShaking return to the plain Idling, and reaching the pencil idle again
    // takes another WithPencils trigger.
    return engine::AnimatorGraphBuilder()
        .Bool("Speaking")
        .Bool("SpeakingDefault")
        .Bool("SpeakingArmUp")
        .Bool("SpeakingArmsLocked")
        .Bool("ArmUp")
        .Bool("Think")
        .Bool("Moving")
        .Trigger("Correct")
        .Trigger("Wrong")
        .Trigger("BeardShaking")
        .Trigger("WithPencils")
        .Layer("Base Layer")
        .State("Idling")
        .Loop()
        .State("IdlingWithPencils")
        .Loop()
        .State("Speaking")
        .Loop()
        .State("SpeakingArmUp")
        .Loop()
        .State("Reacting", 0.25f)
        .State("BeardShaking", 0.25f)
        .State("Moving")
        .Loop()
        .Transition("Idling", "IdlingWithPencils")
        .If("WithPencils")
        .Transition("Idling", "SpeakingArmUp")
        .If("SpeakingArmUp")
        .Transition("IdlingWithPencils", "SpeakingArmUp")
        .If("SpeakingArmUp")
        .Transition("Idling", "Speaking")
        .If("Speaking")
        .Transition("IdlingWithPencils", "Speaking")
        .If("Speaking")
        .Transition("Speaking", "Idling")
        .IfNot("Speaking")
        .Transition("SpeakingArmUp", "Idling")
        .IfNot("Speaking")
        .AnyState("Reacting")
        .If("Correct")
        .AnyState("Reacting")
        .If("Wrong")
        .Transition("Reacting", "Idling")
        .ExitTime(1.0f)
        .AnyState("BeardShaking")
        .If("BeardShaking")
        .Transition("BeardShaking", "Idling")
        .ExitTime(1.0f)
        .Transition("Idling", "Moving")
        .If("Moving")
        .Transition("Moving", "Idling")
        .IfNot("Moving")
        .Build();
  }

  TuffinController& Tuffin(bool showPencils = false) {
    engine::SceneObject& object = engine::SceneObject::Create("Tuffin");
    // The object stays inactive until root, animator and voice are in place, so activation meets a
    // fully wired character. Initialize comes after activation.
    object.SetActive(false);
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    root.transform().SetParent(&object.transform(), false);
    // Each call overwrites the member, so In and Flag look at the character made last.
    animator = &object.AddComponent<engine::Animator>();
    animator->SetGraph(Graph());
    auto& tuffin = object.AddComponent<TuffinController>();
    tuffin.SetRoot(&root.transform());
    tuffin.SetAnimator(animator);
    tuffin.SetShowPencils(showPencils);
    tuffin.Inject(voice);
    object.SetActive(true);
    tuffin.Initialize();
    return tuffin;
  }

  // Every call gives a distinct object, and the tests tell lines apart by address.
  static AudioConfig* Line() { return &engine::ObjectStore::Create<AudioConfig>(); }

  bool In(const std::string& state) const { return animator->GetCurrentStateInfo(0).IsName(state); }
  bool Flag(const std::string& name) const { return animator->GetBool(name); }

  // One channel serves every character a test makes, so its lists carry over from one character to
  // the next.
  VoiceChannel& voice = engine::SceneObject::Create("Audio").AddComponent<VoiceChannel>();
  engine::Animator* animator = nullptr;
};

TEST_F(TuffinControllerTest, ASpeechPlaysItsLineInItsPoseAndEndsBackAtIdle) {
  TuffinController& tuffin = Tuffin();
  AudioConfig* line = Line();
  const auto speech = tuffin.Speak(line, TuffinSpeakingType::ArmsLocked);
  EXPECT_EQ(voice.played, std::vector<const AudioConfig*>{line});
  EXPECT_TRUE(tuffin.IsSpeaking());
  EXPECT_TRUE(Flag("Speaking"));
  EXPECT_TRUE(Flag("SpeakingArmsLocked"));
  StepSeconds(0.2);
  EXPECT_TRUE(In("Speaking"));

  const auto again = tuffin.Speak(line);
  EXPECT_TRUE(Done(again)) << "the current line asked for again is ignored";
  EXPECT_EQ(voice.played.size(), 1u);
  EXPECT_TRUE(voice.stopped.empty());
  EXPECT_FALSE(Done(speech));

  // Ending the line runs the controller's cleanup in place, so the flags are already down with no
  // frame stepped. The animator needs frames to go from Speaking to Idling, which keeps the speech
  // pending.
  voice.EndLine();
  EXPECT_FALSE(tuffin.IsSpeaking());
  EXPECT_FALSE(Flag("Speaking"));
  EXPECT_FALSE(Flag("SpeakingArmsLocked"));
  EXPECT_FALSE(Done(speech)) << "the speech ends once the idle pose is reached";
  ASSERT_TRUE(StepUntil([&] { return Done(speech); }));
  EXPECT_TRUE(In("Idling"));
}

TEST_F(TuffinControllerTest, FinishingASpeechStopsItsLineAndTheFlowResumesAtIdle) {
  TuffinController& tuffin = Tuffin();
  AudioConfig* line = Line();
  const auto speech = tuffin.Speak(line);
  StepSeconds(0.2);
  tuffin.FinishSpeaking();
  // The stop names the current line, so the channel ends it, and the speech then completes by the
  // same route as a line that ran out.
  EXPECT_EQ(voice.stopped, std::vector<const AudioConfig*>{line});
  EXPECT_FALSE(tuffin.IsSpeaking());
  ASSERT_TRUE(StepUntil([&] { return Done(speech); }));
  EXPECT_TRUE(In("Idling"));

  // Disabling the character ends a speech the same way.
  const auto next = tuffin.Speak(Line());
  StepSeconds(0.2);
  tuffin.SetEnabled(false);
  EXPECT_FALSE(tuffin.IsSpeaking());
  // One stop from FinishSpeaking and one from disabling make two.
  EXPECT_EQ(voice.stopped.size(), 2u);
}

TEST_F(TuffinControllerTest, ASecondLineTakesOverAndTheFirstCallEndsWithoutTouchingIt) {
  TuffinController& tuffin = Tuffin();
  AudioConfig* first = Line();
  AudioConfig* second = Line();
  const auto earlier = tuffin.Speak(first);
  StepSeconds(0.2);
  const auto later = tuffin.Speak(second);
  // No frame has been stepped since the second call, so the takeover itself completes the first
  // one.
  EXPECT_TRUE(Done(earlier));
  EXPECT_TRUE(voice.stopped.empty()) << "the earlier call stops nothing";
  EXPECT_EQ(tuffin.CurrentAudioConfig(), second);
  // The first call has finished by now, so a flag still set shows that its ending left the second
  // speech's pose alone.
  EXPECT_TRUE(Flag("Speaking"));
  StepSeconds(0.2);
  EXPECT_TRUE(In("Speaking"));
  EXPECT_FALSE(Done(later));

  voice.EndLine();
  ASSERT_TRUE(StepUntil([&] { return Done(later); }));
  EXPECT_FALSE(tuffin.IsSpeaking());
}

TEST_F(TuffinControllerTest, ASpeechWaitsForItsAnimatorBeforeItPlays) {
  TuffinController& tuffin = Tuffin();
  animator->SetEnabled(false);
  const auto speech = tuffin.Speak(Line());
  StepSeconds(0.3);
  EXPECT_TRUE(voice.played.empty());
  EXPECT_TRUE(tuffin.IsSpeaking()) << "the line is current while it waits";
  animator->SetEnabled(true);
  // The wait does not end in the same call that enables the animator, so a few frames are allowed
  // for the line to start.
  StepSeconds(0.15);
  EXPECT_EQ(voice.played.size(), 1u);
  voice.EndLine();
  EXPECT_TRUE(StepUntil([&] { return Done(speech); }));
}

TEST_F(TuffinControllerTest, ALongSpeechCyclesItsPosesForAsLongAsTheLinePlays) {
  TuffinController& tuffin = Tuffin();
  tuffin.SetLongSpeakingParams({{TuffinSpeakingType::Default, 0.5f},
                                {TuffinSpeakingType::ArmUp, 0.5f},
                                {TuffinSpeakingType::ArmsLocked, 0.5f}});
  const auto speech = tuffin.SpeakLong(Line());
  std::vector<std::string> poses;
  // Samples fall at 0, 0.5, 1.0, 1.5 and 2.0 seconds. The three poses last 1.5 seconds together,
  // so the fourth sample is back at the first pose. Every raised flag is added, so two raised at
  // once would lengthen the list and fail the comparison.
  for (int i = 0; i < 5; ++i) {
    for (const char* name : {"SpeakingDefault", "SpeakingArmUp", "SpeakingArmsLocked"}) {
      if (Flag(name)) poses.push_back(name);
    }
    StepSeconds(0.5);
  }
  EXPECT_EQ(poses,
            (std::vector<std::string>{"SpeakingDefault", "SpeakingArmUp", "SpeakingArmsLocked",
                                      "SpeakingDefault", "SpeakingArmUp"}));
  voice.EndLine();
  for (const char* name : {"SpeakingDefault", "SpeakingArmUp", "SpeakingArmsLocked"}) {
    EXPECT_FALSE(Flag(name)) << name;
  }
  EXPECT_TRUE(StepUntil([&] { return Done(speech); }));
}

TEST_F(TuffinControllerTest, ArmUpSpeechPausesAfterEveryLineAndHoldsASecondWithoutLines) {
  struct Case {
    const char* name;
    int lines;
    float delay;
    // Two lines with 0.5 after each give 1.0 second. A negative delay gives no pause, yet with no
    // playable line the pose is still held for 1.0 second.
    double seconds;  // the pose held, lines not counted
  };
  for (const Case& c : {Case{"only empty entries", 0, -1.0f, 1.0},
                        Case{"two lines, half a second after each", 2, 0.5f, 1.0},
                        Case{"two lines, no pause", 2, -1.0f, 0.0}}) {
    SCOPED_TRACE(c.name);
    TuffinController& tuffin = Tuffin();
    // Every case starts with a null entry, which must be skipped: played is expected to hold just
    // the real lines.
    std::vector<const AudioConfig*> sounds{nullptr};
    for (int i = 0; i < c.lines; ++i) sounds.push_back(Line());
    // The channel still lists the lines of the previous case.
    voice.played.clear();
    const auto speech = tuffin.SpeakArmUp(sounds, c.delay);
    EXPECT_FALSE(tuffin.IsSpeaking()) << "arm-up speech makes no line current";
    ASSERT_TRUE(StepUntil([&] { return In("SpeakingArmUp"); }));
    int frames = 0;
    while (!Done(speech) && frames < 600) {
      // Ending a line before each step keeps its length out of the count, so the counted frames
      // measure the pauses. At 60 frames a second, 1.0 second is about 60 frames, with four
      // allowed either way. The limit of 600 turns a speech that never ends into a failure instead
      // of an endless loop.
      if (voice.state != nullptr) voice.EndLine();
      Step();
      if (In("SpeakingArmUp")) ++frames;
    }
    ASSERT_TRUE(Done(speech));
    EXPECT_EQ(voice.played.size(), static_cast<std::size_t>(c.lines));
    EXPECT_NEAR(frames / 60.0, c.seconds, 4.0 / 60.0);
    EXPECT_TRUE(In("Idling"));
  }
}

TEST_F(TuffinControllerTest, WithPencilsSpeechEndsAtThePencilIdleAndReactionsAtThePlainOne) {
  TuffinController& tuffin = Tuffin(true);
  // The test fires no trigger itself; showing pencils makes the character go to this idle on its
  // own.
  ASSERT_TRUE(StepUntil([&] { return In("IdlingWithPencils"); }));
  const auto speech = tuffin.Speak(Line());
  StepSeconds(0.2);
  voice.EndLine();
  StepSeconds(0.2);
  EXPECT_TRUE(In("Idling"));
  EXPECT_FALSE(Done(speech)) << "the plain idle is not the pencil idle";
  // Fired by hand, as the graph has rested at the plain idle since the line ended and the speech
  // is waiting for the pencil one.
  animator->SetTrigger("WithPencils");
  ASSERT_TRUE(StepUntil([&] { return Done(speech); }));
  EXPECT_TRUE(In("IdlingWithPencils"));

  const auto correct = tuffin.Correct();
  ASSERT_TRUE(StepUntil([&] { return Done(correct); }));
  EXPECT_TRUE(In("Idling"));
  const auto beard = tuffin.PlayBeardShaking();
  ASSERT_TRUE(StepUntil([&] { return Done(beard); }));
  // Unlike a reaction, this call completes while its own state is still the current one, before
  // the return to idle.
  EXPECT_TRUE(In("BeardShaking"));
}

TEST_F(TuffinControllerTest, MirrorMoveWalksToTheOtherSideAndFacesBack) {
  TuffinController& tuffin = Tuffin();
  tuffin.transform().SetLocalPosition({3, 1, 0});
  const auto move = tuffin.MirrorMove();
  ASSERT_TRUE(StepUntil([&] { return Done(move); }));
  // Only x changes sign, from 3 to -3; y and z stay. The x scale flips from 1 to -1 to turn the
  // character round.
  EXPECT_EQ(tuffin.transform().localPosition(), engine::Vec3(-3, 1, 0));
  EXPECT_EQ(tuffin.transform().localScale(), engine::Vec3(-1, 1, 1));
  EXPECT_TRUE(In("Idling"));

  const auto hidden = tuffin.Hide();
  ASSERT_TRUE(StepUntil([&] { return Done(hidden); }));
  // Hiding switches off the Root child, and showing must bring it back at exactly full scale.
  EXPECT_FALSE(tuffin.Root()->sceneObject().activeSelf());
  const auto shown = tuffin.Show();
  ASSERT_TRUE(StepUntil([&] { return Done(shown); }));
  EXPECT_TRUE(tuffin.Root()->sceneObject().activeSelf());
  EXPECT_EQ(tuffin.Root()->localScale(), engine::Vec3::one);
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
