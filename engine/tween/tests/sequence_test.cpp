/*
 * Checks sequences against timelines worked out in frames. A test builds its sequence, steps
 * frames of 1/60 s, and compares tweened values or a journal whose entries join a name, often an
 * event, and the frame, so 0.25 s appears as @15. Building comes before the first step, because a
 * sequence that has started refuses new items. The journal's order matters as much as its frames:
 * it fixes which of several events in one frame comes first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using tween_test::TweenFixture;

class SequenceTest : public TweenFixture {
 protected:
  Delegate<void()> Marker(const std::string& name) {
    // The name is captured by value, as the delegate runs long after Marker has returned.
    return Lambda([this, name] { Note(name); });
  }
};

TEST_F(SequenceTest, InsertsAndCallbacksFireInTheFramesTheTimelineReachesThem) {
  SequenceHandle sequence = Tweens::CreateSequence();
  TweenHandle fill = FloatTo(1.0f, 0.5);
  Watch(fill, "fill");
  sequence.InsertCallback(0.0, Marker("at0"))
      .Insert(0.25, fill)
      .InsertCallback(0.65, Marker("at0.65"))
      .AppendCallback(Marker("end"));
  Watch(sequence, "seq");
  // The fill starts at 0.25 and lasts 0.5, which puts the end and the appended callback at 0.75 s,
  // frame 45.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 0.75);

  Step(30);
  EXPECT_NEAR(value, 0.5f, 1e-5f);  // a quarter second into the fill
  Step(30);
  EXPECT_EQ(value, 1.0f);
  // In frame 45 the nested tween completes before the callback at its end, and both come before
  // the sequence's own step. The nested tween is not killed when it completes but along with its
  // sequence, after the sequence's own kill event.
  EXPECT_THAT(journal, ElementsAre("seq.start@1", "at0@1", "fill.start@15", "at0.65@39",
                                   "fill.step@45", "fill.complete@45", "end@45", "seq.step@45",
                                   "seq.complete@45", "seq.kill@45", "fill.kill@45"));
}

TEST_F(SequenceTest, AppendJoinPrependAndIntervalsPlaceTheItems) {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  TweenHandle ta = FloatTo(1.0f, 1.0, &a);
  TweenHandle tb = FloatTo(1.0f, 0.5, &b);
  TweenHandle tc = FloatTo(1.0f, 0.5, &c);
  TweenHandle td = FloatTo(1.0f, 0.25, &d).SetDelay(0.25);  // a nested delay moves the item
  const auto noteStart = [this](TweenHandle& handle, std::string name) {
    handle.OnStart([this, name] { Note(name); });
  };
  noteStart(ta, "a");
  noteStart(tb, "b");
  noteStart(tc, "c");
  noteStart(td, "d");
  SequenceHandle sequence = Tweens::CreateSequence();
  sequence.Append(ta).Join(tb).AppendInterval(0.5).Append(tc);  // a, b at 0; c at 1.5
  // The interval follows a, the longer of the joined pair, so c runs from 1.5 to 2.0.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 2.0);
  // d (0.25 s after a 0.25 s delay) goes first and everything moves 0.5 s later, then 0.5 s more:
  // d at 0.75, a and b at 1, c at 2.5.
  sequence.Prepend(td).PrependInterval(0.5);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 3.0);
  sequence.OnComplete([this] { Note("done"); });

  Step(180);
  // Start times times 60: 0.75 gives 45, 1 gives 60, 2.5 gives 150, and the end at 3 gives 180.
  EXPECT_THAT(journal, ElementsAre("d@45", "a@60", "b@60", "c@150", "done@180"));
  EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, NestedTweensCaptureTheirStartWhenTheSequenceReachesThem) {
  SceneObject& morph = SceneObject::Create("Morph");
  Transform& t = morph.transform();
  SequenceHandle sequence = Tweens::CreateSequence();
  sequence.InsertCallback(0.0, Lambda([&t] { t.SetLocalScale(Vec3::zero); }))
      .Insert(0.0, TweenScale(t, 1.0f, 0.5).SetEase(Ease::InQuad))
      .Insert(0.0, TweenMoveX(t, 5.0f, 0.5).SetEase(Ease::Linear))
      .Append(TweenMoveX(t, 0.0f, 0.5).SetEase(Ease::Linear));
  // Halfway through the 0.5 s scale, InQuad gives 0.5 squared, 0.25. A start value captured at
  // creation would have left the scale at 1 throughout.
  Step(15);
  EXPECT_NEAR(t.localScale().x, 0.25f, 1e-5f);  // from 0, set by the callback, not from 1
  // Frame 45 is 0.75 s, halfway through the second move from 5 to 0. Had that move captured its
  // start at creation, x would be 0 here.
  Step(30);
  EXPECT_NEAR(t.position().x, 2.5f, 1e-4f);  // the second move starts where the first ended
  Step(15);
  EXPECT_NEAR(t.position().x, 0.0f, 1e-5f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
  // The hint wiggle: four steps of 0.05 s on local x, three times.
  SceneObject& group = SceneObject::Create("Group");
  Transform& t = group.transform();
  // Kept in a handle so its completions can be counted: a nested tween has to complete again in
  // each loop.
  TweenHandle last = TweenLocalMoveX(t, 0.0f, 0.05).SetEase(Ease::InQuad);
  int lastCompletions = 0;
  last.OnComplete([&] { ++lastCompletions; });
  SequenceHandle wiggle = Tweens::CreateSequence();
  wiggle.Append(TweenLocalMoveX(t, 0.1f, 0.05).SetEase(Ease::OutQuad))
      .Append(TweenLocalMoveX(t, 0.0f, 0.05).SetEase(Ease::InQuad))
      .Append(TweenLocalMoveX(t, -0.1f, 0.05).SetEase(Ease::OutQuad))
      .Append(last)
      .InsertCallback(0.1, Marker("middle"))
      .SetLoops(3);
  Watch(wiggle, "w");
  Step(3);
  EXPECT_NEAR(t.localPosition().x, 0.1f, 1e-5f);
  Step(33);
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-6f);
  EXPECT_EQ(lastCompletions, 3);
  // One loop is four times 0.05 s, 12 frames, so the callback at 0.1 s comes at frame 6 and every
  // 12 frames after. The third step coincides with the completion.
  EXPECT_THAT(journal, ElementsAre("w.start@1", "middle@6", "w.step@12", "middle@18", "w.step@24",
                                   "middle@30", "w.step@36", "w.complete@36", "w.kill@36"));
}

TEST_F(SequenceTest, ALongItemPlaysOnPastShorterOnesAndEveryLoopReplaysThemAll) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  SequenceHandle sequence = Tweens::CreateSequence();
  sequence.Insert(0.0, FloatTo(1.0f, 0.25, &a))
      .Insert(0.1, FloatTo(1.0f, 1.0, &b))  // outlasts the item after it
      .Insert(0.25, FloatTo(1.0f, 0.25, &c))
      .SetLoops(2);
  // The long item sets the length, 0.1 + 1.0, although another was inserted after it.
  EXPECT_DOUBLE_EQ(sequence.Duration(false), 1.1);
  Step(30);  // 0.5 s
  EXPECT_EQ(a, 1.0f);
  // At 0.5 s the long item has run for 0.4 of its 1.0 s.
  EXPECT_NEAR(b, 0.4f, 1e-5f);
  EXPECT_EQ(c, 1.0f);
  Step(30);  // 1.0 s: the first and last items are done, the long one goes on
  EXPECT_NEAR(b, 0.9f, 1e-5f);
  Step(12);  // 0.1 s into the second loop: everything started over
  // At 1.2 s the second loop is 0.1 s old: a has done 0.1 of 0.25, b is just about to start, and c
  // must be back at 0 although its turn has not come yet.
  EXPECT_NEAR(a, 0.4f, 1e-5f);
  EXPECT_NEAR(b, 0.0f, 1e-5f);
  EXPECT_EQ(c, 0.0f);
  Step(60);  // 2.2 s
  EXPECT_EQ(a + b + c, 3.0f);
  EXPECT_FALSE(sequence.IsActive());
}

// An elastic ease overshoots the end of the timeline and swings back: an item it had already
// passed plays back to where the eased time returns.
TEST_F(SequenceTest, AnElasticSequenceSwingsItsItemsBackWithItsEasedTime) {
  float x = 0.0f;
  SequenceHandle sequence = Tweens::CreateSequence();
  // The item covers 0.95 in 0.95 s, so x follows the eased time directly until the item ends. The
  // interval rounds the timeline up to 1 s.
  sequence.Insert(0.0, FloatTo(0.95f, 0.95, &x)).AppendInterval(0.05).SetEase(Ease::OutElastic);
  bool reachedEnd = false;
  // Starts above any value x can take, so the first frame after the end replaces it.
  float lowestAfterEnd = 1.0f;
  for (int frame = 0; frame < 60 && sequence.IsActive(); ++frame) {
    Step(1);
    if (reachedEnd) lowestAfterEnd = std::min(lowestAfterEnd, x);
    reachedEnd = reachedEnd || x >= 0.95f - 1e-5f;
  }
  EXPECT_TRUE(reachedEnd);
  // OutElastic is 0.875 at 0.3, so x falls to about 0.875 around frame 18, after the first
  // overshoot has already carried the item to its end.
  EXPECT_LT(lowestAfterEnd, 0.9f) << "the swing back below the item's end moves it back";
  EXPECT_FLOAT_EQ(x, 0.95f) << "and it ends where the timeline ends";
}

TEST_F(SequenceTest, YoyoLoopsRunTheTimelineBackwards) {
  SequenceHandle sequence = Tweens::CreateSequence();
  sequence.Append(FloatTo(1.0f, 0.5)).SetLoops(2, LoopType::Yoyo);
  // 0.75 s is 0.25 s into the mirrored loop, so the value is halfway back down.
  Step(45);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Step(15);
  EXPECT_NEAR(value, 0.0f, 1e-6f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillFromANestedCallbackEndsEverythingWithoutCompleting) {
  SequenceHandle sequence = Tweens::CreateSequence();
  TweenHandle child = FloatTo(1.0f, 1.0);
  Watch(child, "child");
  // The kill at 0.25 s falls in frame 15, in the middle of the child, and stops the update there:
  // no step or complete entry follows, and the marker at 0.5 is not reached.
  sequence.Append(child)
      .InsertCallback(0.25, Lambda([&] { sequence.Kill(); }))
      .InsertCallback(0.5, Marker("never"))
      .SetLoops(-1);
  Watch(sequence, "seq");
  Step(60);
  EXPECT_THAT(journal, ElementsAre("seq.start@1", "child.start@1", "seq.kill@15", "child.kill@15"));
  // Neither the endless sequence nor its child may still be counted.
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, DestroyedTargetOfANestedTweenKillsTheSequence) {
  SceneObject& piece = SceneObject::Create("Piece");
  SequenceHandle sequence = Tweens::CreateSequence();
  sequence.Append(TweenMove(piece.transform(), {3.0f, 0.0f, 0.0f}, 1.0));
  Watch(sequence, "seq");
  Step(10);
  Destroy(piece);
  Step(60);
  // The target belongs to the nested move, yet the whole sequence goes, in the first frame after
  // the destruction and without a complete event.
  EXPECT_THAT(journal, ElementsAre("seq.start@1", "seq.kill@11"));
}

TEST_F(SequenceTest, OneLongUpdatePassesEveryItemInOrder) {
  SequenceHandle sequence = Tweens::CreateSequence();
  TweenHandle child = FloatTo(1.0f, 0.5);
  Watch(child, "child");
  sequence.AppendCallback(Marker("a"))
      .Append(child)
      .AppendCallback(Marker("b"))
      .SetUpdate(UpdateType::Manual);
  Watch(sequence, "seq");
  // Ten seconds far exceed the 0.5 s timeline; the surplus is cut off, but nothing on the way may
  // be skipped.
  Tweens::ManualUpdate(10.0, 10.0);
  EXPECT_EQ(value, 1.0f);
  // All entries carry frame 0 because no frame was stepped, so only their order is tested here.
  EXPECT_THAT(journal,
              ElementsAre("seq.start@0", "a@0", "child.start@0", "child.step@0", "child.complete@0",
                          "b@0", "seq.step@0", "seq.complete@0", "seq.kill@0", "child.kill@0"));
}

TEST_F(SequenceTest, SequencesNestAndDelayTheirInnerTimeline) {
  SequenceHandle inner = Tweens::CreateSequence();
  inner.AppendInterval(0.25).AppendCallback(Marker("inner"));
  SequenceHandle outer = Tweens::CreateSequence();
  outer.AppendCallback(Marker("outer")).Append(inner).SetDelay(0.5);
  Watch(outer, "outer");
  Step(60);
  // The start event waits for the 0.5 s delay, frame 30. The inner callback comes 0.25 s later at
  // frame 45, which is also the outer end.
  EXPECT_THAT(journal, ElementsAre("outer.start@30", "outer@30", "inner@45", "outer.step@45",
                                   "outer.complete@45", "outer.kill@45"));
}

TEST_F(SequenceTest, ASequenceCannotChangeOnceStartedOrTakeATweenTwice) {
  SequenceHandle first = Tweens::CreateSequence();
  SequenceHandle second = Tweens::CreateSequence();
  TweenHandle child = FloatTo(1.0f, 0.5);
  first.Append(child);
  second.Append(child);  // already nested: refused
  // The refused child adds no length, so the second sequence stays empty.
  EXPECT_DOUBLE_EQ(second.Duration(), 0.0);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "already nested"));
  child.Kill();  // a nested tween's own controls do nothing but Kill
  Step();
  first.AppendInterval(1.0);
  // The interval is refused after the step; had it been taken, the duration would be 1.5.
  EXPECT_DOUBLE_EQ(first.Duration(), 0.5);
}

}  // namespace
}  // namespace engine
