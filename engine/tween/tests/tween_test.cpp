/*
 * Follows tweens through their whole life, from creation over delay, pause, loops and jumps in
 * time to completion or kill, and checks both values and callbacks. FloatTo builds a linear tween
 * on the fixture's value or on a given float, so the value is simply the elapsed share of the way.
 * Watch has to be attached before the frames of interest, and then writes each callback into the
 * journal with its frame number. Comparing the journal therefore proves the order of callbacks and
 * the frame of each one at once.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tween_test::TweenFixture;

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, RunsFromTheNextUpdateAndEndsInTheFrameItsDurationIsReached) {
  TweenHandle tween = FloatTo(1.0f, 1.0);
  Watch(tween, "t");
  EXPECT_EQ(value, 0.0f);  // nothing happens inside the call

  Step();
  EXPECT_NEAR(value, 1.0f / 60.0f, 1e-6f);
  // Frames 2 to 59: at 59/60 the tween must still be running, so that the next step alone ends it.
  Step(58);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_LT(value, 1.0f);
  Step();
  // Compared exactly: the last frame must write the end value itself, not a sum of steps close to
  // it.
  EXPECT_EQ(value, 1.0f);
  EXPECT_THAT(journal, ElementsAre("t.start@1", "t.step@60", "t.complete@60", "t.kill@60"));
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
  // Built without FloatTo, which would replace the default ease by a linear one. OutQuad half way
  // is 1 - 0.5 x 0.5 = 0.75.
  TweenHandle tween =
      Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, 1.0f, 1.0);
  Step(30);
  EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, KillWithoutCompletingRaisesOnlyKill) {
  TweenHandle plain = FloatTo(1.0f, 1.0);
  Watch(plain, "plain");
  float other = 0.0f;
  TweenHandle completed = FloatTo(1.0f, 1.0, &other);
  Watch(completed, "completed");
  Step(6);

  plain.Kill();
  // Killing with true completes first, so the step and completion callbacks come before the kill;
  // the plain kill above raises the kill alone.
  completed.Kill(true);
  EXPECT_NEAR(value, 0.1f, 1e-5f);  // stays where it was
  EXPECT_EQ(other, 1.0f);           // jumps to the end
  EXPECT_THAT(journal, ElementsAre("plain.start@1", "completed.start@1", "plain.kill@6",
                                   "completed.step@6", "completed.complete@6", "completed.kill@6"));
  Step(100);
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(TweenTest, CompleteWithoutAutoKillKeepsTheTweenAlive) {
  TweenHandle tween = FloatTo(2.0f, 1.0).SetAutoKill(false);
  Watch(tween, "t");
  tween.Complete();  // before it ever ran: starts, then ends
  EXPECT_EQ(value, 2.0f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  // Had the restart read the start value again, it would run from 2 to 2 and stay there. From the
  // kept 0, half way is 1. No second start entry is raised either.
  tween.Restart();
  Step(30);
  EXPECT_NEAR(value, 1.0f, 1e-5f);  // the start value captured first (0) is kept
  EXPECT_THAT(journal, ElementsAre("t.start@0", "t.step@0", "t.complete@0"));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsNotWhenBuilt) {
  // A delay of 0.5 s is 30 frames, so the tween starts in frame 30 with the value 5 set meanwhile.
  // Half a second later it is at 5 + 0.5 x (10 - 5) = 7.5.
  TweenHandle tween = FloatTo(10.0f, 1.0).SetDelay(0.5);
  Watch(tween, "t");
  Step(10);
  value = 5.0f;  // someone else moves the value during the delay
  Step(20);
  EXPECT_THAT(journal, ElementsAre("t.start@30"));
  EXPECT_NEAR(value, 5.0f, 1e-5f);
  Step(30);
  EXPECT_NEAR(value, 7.5f, 1e-4f);
  Step(30);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, PausedBeforeItStartsItWaitsAndCapturesWhenPlayed) {
  TweenHandle tween = FloatTo(10.0f, 1.0);
  tween.Pause();
  Watch(tween, "t");
  Step(30);
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_THAT(journal, IsEmpty());

  // Changed while paused, so the later start must pick it up: half way from 4 to 10 is 7.
  value = 4.0f;
  tween.Play();
  Step(30);
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  // The 30 paused frames do not count towards the duration; the first frame after Play is frame
  // 31.
  EXPECT_THAT(journal, ElementsAre("t.start@31"));
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsKilledAtItsNextUpdateAndNeverCompletes) {
  SceneObject& object = SceneObject::Create("Mover");
  TweenHandle tween = TweenMove(object.transform(), {10.0f, 0.0f, 0.0f}, 1.0);
  Watch(tween, "move");
  Step(10);
  Destroy(object);
  // Destroying the object does not reach into the tween; the tween only finds its target gone when
  // it is next updated, in frame 11.
  EXPECT_TRUE(tween.IsActive());
  Step();
  EXPECT_FALSE(tween.IsActive());
  Step(100);
  EXPECT_THAT(journal, ElementsAre("move.start@1", "move.kill@11"));
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float other = 0.0f;
  // Made before the other one, so it is updated first: when the callback below kills it, it has
  // already had its turn in this same update.
  TweenHandle second = FloatTo(1.0f, 1.0, &other);
  TweenHandle first = FloatTo(1.0f, 1.0);
  Watch(first, "first");
  Watch(second, "second");
  first.OnUpdate([&] {
    first.Kill();
    second.Kill();
    first.Kill(true);  // already dead: nothing
  });
  // Runs while the first tween is already dead, so killing back and forth must neither recurse nor
  // raise a second kill.
  second.OnKill([&] { first.Kill(); });
  Step();
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  Step(5);
  EXPECT_THAT(journal,
              ElementsAre("second.start@1", "first.start@1", "first.kill@1", "second.kill@1"));
}

TEST_F(TweenTest, TweenMadeInsideAnUpdateStartsAtTheNextOne) {
  float other = 0.0f;
  TweenHandle later;
  // Half a second ends in frame 30, so the new tween is created in the middle of that update. It
  // must not receive that frame's time, and its first 1/60 s comes in frame 31.
  TweenHandle first = FloatTo(1.0f, 0.5).OnComplete([&] {
    later = FloatTo(1.0f, 1.0, &other);
    Watch(later, "later");
  });
  Step(30);
  EXPECT_TRUE(later.IsActive());
  EXPECT_EQ(other, 0.0f);
  Step();
  EXPECT_THAT(journal, ElementsAre("later.start@31"));
  EXPECT_NEAR(other, 1.0f / 60.0f, 1e-6f);
}

TEST_F(TweenTest, IdsAndTargetsFindTweensToKill) {
  SceneObject& object = SceneObject::Create("Hinted");
  float a = 0.0f;
  float b = 0.0f;
  FloatTo(1.0f, 1.0, &a).SetId(7);
  FloatTo(1.0f, 1.0, &b).SetId("hint");
  // Uses the object's address as an id, not as a target, which is why the kill by target below
  // leaves this tween alone.
  TweenHandle keyed = FloatTo(1.0f, 1.0).SetId(&object);
  TweenHandle scaled = TweenScale(object.transform(), 2.0f, 1.0);

  EXPECT_TRUE(Tweens::IsTweening(7));
  EXPECT_FALSE(Tweens::IsTweening(8));
  // The result is the number of tweens killed.
  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_FALSE(Tweens::IsTweening(7));
  EXPECT_EQ(Tweens::Kill(std::string("hint")), 1);
  EXPECT_EQ(Tweens::Kill(TweenId()), 0);  // the empty id matches nothing
  EXPECT_TRUE(Tweens::IsTweening(static_cast<const void*>(&object)));
  // The scale tween was never given a target explicitly: the shortcut registers the transform it
  // works on.
  EXPECT_EQ(Tweens::KillTarget(static_cast<const Object&>(object.transform())), 1);
  EXPECT_FALSE(scaled.IsActive());
  EXPECT_TRUE(keyed.IsActive());
  // The tweens on a and b were killed before their first update, so neither float may have moved.
  Step(10);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenTest, KillsFollowIdsAndTargetsChangedAfterTheTweenWasMadeAndSkipNestedTweens) {
  SceneObject& first = SceneObject::Create("First");
  SceneObject& second = SceneObject::Create("Second");
  // A tween holds one id and one target, so a second call replaces the first and a search for the
  // old one must find nothing.
  TweenHandle renamed = FloatTo(1.0f, 1.0).SetId(1).SetId(2);
  TweenHandle moved = FloatTo(1.0f, 1.0).SetTarget(Ref<Object>(&first)).SetTarget(&second);
  TweenHandle nested = FloatTo(1.0f, 1.0).SetId("inner");
  // Appending hands the tween over to the sequence: its handle stays active, but searches by id
  // reach only the sequence.
  SequenceHandle sequence = Tweens::CreateSequence().Append(nested).SetId("outer");
  EXPECT_EQ(Tweens::ActiveCount(), 3u) << "the nested tween runs as part of its sequence";

  EXPECT_EQ(Tweens::Kill(1), 0);
  EXPECT_FALSE(Tweens::IsTweening("inner"));
  EXPECT_EQ(Tweens::Kill("inner"), 0);
  EXPECT_EQ(Tweens::KillTarget(static_cast<const Object&>(first)), 0);
  EXPECT_TRUE(renamed.IsActive() && moved.IsActive() && nested.IsActive());

  EXPECT_EQ(Tweens::Kill(2), 1);
  EXPECT_EQ(Tweens::KillTarget(&second), 1);
  // Removes the last entry together with its nested tween, which leaves the count at zero.
  EXPECT_EQ(Tweens::Kill("outer"), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  EXPECT_FALSE(Tweens::IsTweening(2));
}

// Expected values after 15, 30, 45 and 60 frames of two half-second loops. Exactly on the boundary
// at frame 30 the value belongs to the next loop: Restart is back at 0, while Yoyo turns round at
// 1 and Incremental climbs on from 1.
struct LoopCase {
  LoopType type;
  float atQuarter, atLoopEnd, atThreeQuarters, atEnd;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  const LoopCase cases[] = {
      {LoopType::Restart, 0.5f, 0.0f, 0.5f, 1.0f},
      {LoopType::Yoyo, 0.5f, 1.0f, 0.5f, 0.0f},
      {LoopType::Incremental, 0.5f, 1.0f, 1.5f, 2.0f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each case starts from what the previous one left behind, so the value and journal are reset;
    // the frame counter runs on, and expected frames are counted from frame0.
    value = 0.0f;
    journal.clear();
    TweenHandle tween = FloatTo(1.0f, 0.5).SetLoops(2, c.type);
    Watch(tween, "t");
    const int frame0 = Time::frameCount();
    Step(15);
    EXPECT_NEAR(value, c.atQuarter, 1e-5f);
    Step(15);
    EXPECT_NEAR(value, c.atLoopEnd, 1e-5f);
    Step(15);
    EXPECT_NEAR(value, c.atThreeQuarters, 1e-5f);
    Step(15);
    EXPECT_NEAR(value, c.atEnd, 1e-5f);
    const auto at = [&](const std::string& what, int frame) {
      return what + "@" + std::to_string(frame0 + frame);
    };
    // The last loop raises its step as well as the completion, both in frame 60.
    EXPECT_THAT(journal, ElementsAre(at("t.start", 1), at("t.step", 30), at("t.step", 60),
                                     at("t.complete", 60), at("t.kill", 60)));
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  TweenHandle tween = FloatTo(1.0f, 0.25).SetLoops(-1);
  Watch(tween, "t");
  tween.Complete();  // refused: an endless tween has no end
  Step(600);
  EXPECT_TRUE(tween.IsPlaying());
  // 600 frames are 10 s, and 10 / 0.25 = 40 loops.
  EXPECT_EQ(tween.CompletedLoops(), 40);
  // Even with completion asked for, an endless tween is only killed.
  tween.Kill(true);
  EXPECT_EQ(journal.back(), "t.kill@600");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "t.complete@600"), 0);
}

TEST_F(TweenTest, TimeScalesAndUpdateKinds) {
  float scaled = 0.0f;
  float independent = 0.0f;
  float fixed = 0.0f;
  float manual = 0.0f;
  float fast = 0.0f;
  FloatTo(1.0f, 1.0, &scaled);
  FloatTo(1.0f, 1.0, &independent).SetUpdate(true);
  FloatTo(1.0f, 0.1, &fixed).SetUpdate(UpdateType::Fixed);
  FloatTo(1.0f, 1.0, &manual).SetUpdate(UpdateType::Manual);
  TweenHandle fastTween = FloatTo(1.0f, 1.0, &fast).SetTimeScale(2.0);

  Step();  // 1/60 s: no fixed step is due yet
  EXPECT_EQ(fixed, 0.0f);
  // Two frames make 0.0333 s, enough for one fixed step, and 0.02 of a 0.1 s tween is 0.2.
  Step();  // one fixed step of 0.02
  EXPECT_NEAR(fixed, 0.2f, 1e-5f);
  // Now 30 frames, or 0.5 s, have passed: the normal tween is half way, the one at double speed is
  // just finished, and the manual one has not moved because no frame drives it.
  Step(28);
  EXPECT_EQ(fixed, 1.0f);
  EXPECT_NEAR(scaled, 0.5f, 1e-5f);
  EXPECT_EQ(fast, 1.0f);
  EXPECT_FALSE(fastTween.IsActive());
  EXPECT_EQ(manual, 0.0f);
  Tweens::ManualUpdate(0.25, 0.25);
  EXPECT_NEAR(manual, 0.25f, 1e-6f);

  Time::SetTimeScale(0.0);
  // With time stopped, 6 frames still add 0.1 s to the tween that ignores the time scale.
  Step(6);
  EXPECT_NEAR(scaled, 0.5f, 1e-5f);
  EXPECT_NEAR(independent, 0.6f, 1e-5f);
  Time::SetTimeScale(1.0);
}

// Reads the tweened values in the after-frame update.
class AfterUpdateProbe : public Behaviour {
 public:
  ENGINE_COMPONENT(AfterUpdateProbe, "Tests.AfterUpdateProbe");
  // Must be set before the first frame, since calling an empty std::function throws.
  std::function<void()> read;
  void AfterUpdate() { read(); }
};

TEST_F(TweenTest, LateTweensRunAfterTheAfterFrameUpdate) {
  float normal = 0.0f;
  float late = 0.0f;
  std::vector<std::pair<float, float>> seen;
  SceneObject& object = SceneObject::Create("Probe");
  object.AddComponent<AfterUpdateProbe>().read = [&] { seen.emplace_back(normal, late); };
  FloatTo(1.0f, 1.0, &normal);
  FloatTo(1.0f, 1.0, &late).SetUpdate(UpdateType::Late);
  // The probe reads between the normal and the late update, so it sees the late value one frame
  // behind: 0 in the first frame and 1/60 in the second, although it ends at 2/60.
  Step(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0].first, 1.0f / 60.0f, 1e-6f);
  EXPECT_EQ(seen[0].second, 0.0f);
  EXPECT_NEAR(seen[1].second, 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(late, 2.0f / 60.0f, 1e-6f);
}

TEST_F(TweenTest, CallbackChainsKeepEveryHandlerAndRemoveByIdentity) {
  TweenHandle tween = FloatTo(1.0f, 0.1);
  int game = 0;
  int bridge = 0;
  // Kept in a variable because removal goes by identity: the same delegate has to be passed to +=
  // and -=.
  const auto hook = Delegate<void()>(Lambda("bridge", [&] { ++bridge; }));
  tween.OnComplete([&] { ++game; });
  tween.onComplete() += hook;
  tween.onKill() += hook;
  tween.OnComplete([&] { ++game; });  // appends; the bridge's hook stays
  // Taken off the kill event only. The tween kills itself after completing, so a hook left there
  // would raise the count to 2.
  tween.onKill() -= hook;
  EXPECT_TRUE(tween.onComplete().HasSubscribers());
  Step(6);
  EXPECT_EQ(game, 2);
  EXPECT_EQ(bridge, 1);
}

TEST_F(TweenTest, GotoForwardRaisesWhatItPassesAndBackwardMovesQuietly) {
  TweenHandle tween = FloatTo(1.0f, 0.5).SetLoops(2).SetAutoKill(false);
  Watch(tween, "t");
  // Two loops last 1 s, so 0.75 passes one loop end and lands 0.25 s into the second, at 0.5.
  tween.Goto(0.75);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  EXPECT_THAT(journal, ElementsAre("t.start@0", "t.step@0"));
  // Back in the first loop, 0.1 / 0.5 = 0.2; the loop count drops to 0 and the journal stays as it
  // was.
  tween.Goto(0.1);
  EXPECT_NEAR(value, 0.2f, 1e-6f);
  EXPECT_EQ(tween.CompletedLoops(), 0);
  EXPECT_EQ(journal.size(), 2u);
  // Past the total of 1 s, so it stops at the end. Starting from 0.1 it passes both loop ends
  // again, hence two more steps and then the completion; auto-kill is off, so no kill follows.
  tween.Goto(5.0);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_THAT(journal,
              ElementsAre("t.start@0", "t.step@0", "t.step@0", "t.step@0", "t.complete@0"));
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
  TweenHandle tween = FloatTo(1.0f, 0.1);
  const TweenHandle copy = tween;
  EXPECT_TRUE(copy == tween);
  Step(6);
  EXPECT_FALSE(tween.IsActive());
  // Setters on a dead tween still return something to chain on, and handlers added now must never
  // run.
  tween.SetEase(Ease::InBack).SetDelay(1.0).OnComplete([] { FAIL(); });
  tween.Play();
  tween.Complete();
  // The event of a dead tween must accept a subscriber too, so callers need not check IsActive
  // first.
  tween.onComplete() += Delegate<void()>(Lambda([] { FAIL(); }));
  EXPECT_EQ(tween.Duration(), 0.0);
  EXPECT_FALSE(TweenHandle().IsActive());
}

}  // namespace
}  // namespace engine
