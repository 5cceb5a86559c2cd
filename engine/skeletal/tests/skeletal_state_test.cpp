#include "engine/skeletal/skeletal_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// Durations and event times lie between frames of 1/60 s, so each event has one frame.
class SkeletalStateTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    data.SetName("hero");
    data.SetAnimations({
        {"walk", 0.51f, {{"step", 0.27f, 1, 0.0f, "left"}, {"step", 0.4f, 2, 0.0f, "right"}}},
        {"jump", 0.31f, {}},
        {"idle", 1.01f, {}},
        {"blink", 0.0f, {}},
    });
    state.onStart += Lambda([this](SkeletalTrack& t) { Note("start " + t.animationName()); });
    state.onInterrupt +=
        Lambda([this](SkeletalTrack& t) { Note("interrupt " + t.animationName()); });
    state.onComplete += Lambda([this](SkeletalTrack& t) { Note("complete " + t.animationName()); });
    state.onEnd += Lambda([this](SkeletalTrack& t) { Note("end " + t.animationName()); });
    state.onEvent += Lambda([this](SkeletalTrack& t, const SkeletalEventData& e) {
      Note(e.name + " " + e.stringValue + " " + t.animationName());
    });
  }

  void Note(std::string what) { journal.push_back(std::to_string(frame) + ": " + std::move(what)); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      state.Update(1.0f / 60.0f);
    }
  }

  SkeletalData data;
  SkeletalState state{&data};
  std::vector<std::string> journal;
  int frame = 0;
};

TEST_F(SkeletalStateTest, LoopingEntriesCompleteEveryPassAndRaiseTheirEventsInOrder) {
  const std::shared_ptr<SkeletalTrack> walk = state.SetAnimation(0, "walk", true);
  ASSERT_NE(walk, nullptr);
  int ownCompletes = 0;
  walk->onComplete += Lambda([&ownCompletes](SkeletalTrack&) { ++ownCompletes; });
  Frames(62);
  // Steps at 0.27 s and 0.4 s of each 0.51 s pass: frames 17 and 24, then 47 and 55; the
  // passes end at 0.51 s and 1.02 s: frames 31 and 62.
  const std::vector<std::string> expected = {
      "0: start walk",      "17: step left walk",  "24: step right walk", "31: complete walk",
      "47: step left walk", "55: step right walk", "62: complete walk",
  };
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(ownCompletes, 2);
  EXPECT_EQ(walk->completedLoops(), 2);
  EXPECT_NEAR(walk->trackTime, 62.0f / 60.0f, 1e-4f);
}

TEST_F(SkeletalStateTest, AnEntryThatDoesNotLoopCompletesOnceAndHolds) {
  const std::shared_ptr<SkeletalTrack> jump = state.SetAnimation(0, "jump", false);
  Frames(60);
  const std::vector<std::string> expected = {"0: start jump", "19: complete jump"};
  EXPECT_EQ(journal, expected);
  EXPECT_TRUE(jump->isComplete());
  EXPECT_EQ(state.GetCurrent(0), jump) << "it holds its last pose until replaced";
}

TEST_F(SkeletalStateTest, QueuedEntriesStartAtTheEndOfTheLoopOrAfterTheirDelay) {
  state.SetAnimation(0, "walk", true);
  Frames(10);
  const std::shared_ptr<SkeletalTrack> jump = state.AddAnimation(0, "jump", false, 0.0f);
  const std::shared_ptr<SkeletalTrack> idle = state.AddAnimation(0, "idle", true, 0.1f);
  EXPECT_NEAR(jump->delay, 0.51f, 1e-6f) << "the end of the current pass";
  Frames(40);
  // Walk's pass ends in frame 31 and the jump begins there; the idle follows once the jump has
  // run 0.1 s (frame 37).
  const std::vector<std::string> expected = {
      "0: start walk",      "17: step left walk", "24: step right walk", "31: complete walk",
      "31: interrupt walk", "31: end walk",       "31: start jump",      "37: interrupt jump",
      "37: end jump",       "37: start idle",
  };
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(state.GetCurrent(0), idle);
  // Each start carries what its predecessor ran past the hand-over.
  const float walkOver = 31.0f / 60.0f - 0.51f;
  const float jumpOver = walkOver + 6.0f / 60.0f - 0.1f;
  EXPECT_NEAR(idle->trackTime, jumpOver + 13.0f / 60.0f, 1e-4f);
}

TEST_F(SkeletalStateTest, AReplacedEntryEndsWhenTheMixIsOver) {
  data.SetDefaultMix(0.1f);
  const std::shared_ptr<SkeletalTrack> walk = state.SetAnimation(0, "walk", true);
  Frames(5);
  const std::shared_ptr<SkeletalTrack> idle = state.SetAnimation(0, "idle", true);
  EXPECT_EQ(idle->mixDuration, 0.1f);
  Frames(6);
  // Interrupted at once, ended once the idle has mixed in for 0.1 s (six frames).
  const std::vector<std::string> expected = {"0: start walk", "5: interrupt walk", "5: start idle",
                                             "11: end walk"};
  EXPECT_EQ(journal, expected);

  // Setting again replaces the queue too: its entries end without ever starting.
  const std::shared_ptr<SkeletalTrack> queued = state.AddAnimation(0, "jump", false, 0.0f);
  journal.clear();
  state.SetAnimation(0, "walk", false);
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "11: end jump") != journal.end());
  EXPECT_FALSE(std::find(journal.begin(), journal.end(), "11: start jump") != journal.end());
}

TEST_F(SkeletalStateTest, ListenersMaySetAnimationsAndARunawayChainIsCut) {
  const std::shared_ptr<SkeletalTrack> jump = state.SetAnimation(0, "jump", false);
  jump->onComplete += Lambda([this](SkeletalTrack&) { state.SetAnimation(0, "walk", true); });
  Frames(19);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "walk");
  const std::vector<std::string> tail(journal.end() - 4, journal.end());
  const std::vector<std::string> expected = {"19: complete jump", "19: interrupt jump",
                                             "19: end jump", "19: start walk"};
  EXPECT_EQ(tail, expected);

  // A listener that starts its animation again whenever it starts would never return.
  state.onStart += Lambda([this](SkeletalTrack& t) {
    if (t.animationName() == "blink") state.SetAnimation(1, "blink", false);
  });
  state.SetAnimation(1, "blink", false);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "in one call"));
  Frames(1);  // and the state still works afterwards
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "walk");
}

TEST_F(SkeletalStateTest, TimeScalesDelaysAndClearing) {
  // The delay and the time both run at the state's scale times the entry's: here 1.
  const std::shared_ptr<SkeletalTrack> walk = state.AddAnimation(0, "walk", true, 0.09f);
  walk->timeScale = 2.0f;
  state.SetTimeScale(0.5f);
  Frames(5);
  EXPECT_EQ(walk->trackTime, 0.0f) << "still waiting";
  Frames(1);
  EXPECT_NEAR(walk->trackTime, 0.01f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(walk->trackTime, 0.11f, 1e-4f);
  state.SetTimeScale(0.0f);
  Frames(10);
  EXPECT_NEAR(walk->trackTime, 0.11f, 1e-4f) << "time scale 0 freezes";

  EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "Skeleton 'hero' has no animation 'fly'"));
  EXPECT_EQ(state.SetAnimation(SkeletalState::kMaxTracks, "walk", true), nullptr);
  journal.clear();
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"22: end walk"});
}

}  // namespace
}  // namespace engine
