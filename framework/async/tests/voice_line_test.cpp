#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "framework/async/audio_extensions.h"
#include "framework/async/planner.h"
#include "planner_test_support.h"

// The road of one voice line: a one-step chain that plays a clip at the planner's next pass and
// ends in the pass in which the source falls silent; awaiting flows resume on a later pass.

namespace Zarn::Core::Asyncs {
namespace {

using testing::AwaitState;

class VoiceLineTest : public testing::PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    _source = &engine::SceneObject::Create("Voice").AddComponent<engine::AudioSource>();
    _source->SetPlayOnAwake(false);
  }
  // A clip of 30 frames.
  std::unique_ptr<engine::AudioClip> _line = engine::AudioClip::CreateSilent("Line", 0.5);
  engine::AudioSource* _source = nullptr;

  std::shared_ptr<AsyncState> Speak(const std::string& name) {
    auto state = AudioExtensions::PlayOneShotAsync(_source, _line.get(), 0.8f);
    state->onComplete += engine::Lambda([this, name] { _log.push_back(name + " ended"); });
    return state;
  }
  // Steps until the log changes; the frame count it took.
  int FramesUntilLogGrows(int limit = 100) {
    const std::size_t before = _log.size();
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (_log.size() != before) return frame;
    }
    return 0;
  }
};

TEST_F(VoiceLineTest, TheLinePlaysAtTheNextPassEndsWhenSilentAndResumesItsFlowAfterward) {
  const auto line = Speak("line");
  const Promise<> flow = AwaitState(line, &_log, "resumed");
  EXPECT_FALSE(_source->isPlaying());  // nothing plays before the planner's pass
  Step();
  EXPECT_TRUE(_source->isPlaying());
  EXPECT_EQ(_source->voiceCount(), 1u);
  // Started in frame 1's pass; the audio clock of frame 31 completes its 0.5 s.
  EXPECT_EQ(FramesUntilLogGrows(), 30);
  EXPECT_FALSE(_source->isPlaying());
  EXPECT_EQ(_log,
            std::vector<std::string>{"line ended"});  // the flow is not resumed inside the pass
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"line ended", "resumed"}));
  EXPECT_TRUE(flow.IsCompleted());
}

TEST_F(VoiceLineTest, TerminatingTheAwaitingFlowStopsTheSoundAtOnceAndResumesItAfterTheNextPass) {
  const auto line = Speak("line");
  const Promise<> flow = AwaitState(line, &_log, "resumed");
  Step(5);
  flow.Terminate();
  EXPECT_FALSE(_source->isPlaying());  // at once
  EXPECT_TRUE(flow.IsCompleted());
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"line ended"});
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"line ended", "resumed"}));
}

TEST_F(VoiceLineTest, ANewLineTerminatesThePreviousWhoseFlowResumesAfterTheNextPass) {
  std::shared_ptr<AsyncState> voice = Speak("first");
  const Promise<> flow = AwaitState(voice, &_log, "first flow resumed");
  Step(5);
  // What the audio controller does for every line: terminate the kept state, then play.
  voice->Terminate();
  voice = Speak("second");
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"first ended"});
  EXPECT_TRUE(_source->isPlaying());  // the second line started in the same pass
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"first ended", "first flow resumed"}));
  EXPECT_EQ(FramesUntilLogGrows(), 29);
}

TEST_F(VoiceLineTest, ADestroyedSourceEndsTheLineWithoutAnError) {
  const auto line = Speak("line");
  Step();
  engine::DestroyNow(_source->sceneObject());
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"line ended"});
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(VoiceLineTest, TerminatingAPlayingChainStopsItAndRunsOnlyTheInvokeOnTerminateAction) {
  const auto chain =
      Planner::Chain()
          ->AddCommand(std::make_shared<Internal::AsyncCommandAudio>(_source, _line.get(), 1.0f))
          ->AddAction([this] { _log.push_back("on terminate"); },
                      CommandAttributes::InvokeOnTerminate)
          ->AddAction([this] { _log.push_back("never"); });
  chain->onComplete += engine::Lambda([this] { _log.push_back("ended"); });
  Step();
  ASSERT_TRUE(_source->isPlaying());
  chain->Terminate();
  EXPECT_FALSE(_source->isPlaying());
  EXPECT_EQ(_log, std::vector<std::string>{"on terminate"});
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"on terminate", "ended"}));
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
