/*
 * Checks when coroutine routines resume, what ends them and what they may await, by stepping a
 * test engine frame by frame. The fixture makes one owner component per engine and keeps the
 * running phase in a field, which the table of resume points reads through a pointer. Routines
 * report through pointers to the test's locals, so an endless one must be stopped, or its engine
 * torn down, before those locals go. The table tests build a fresh engine between cases, so each
 * case counts its frames from the start again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/engine.h"
#include "engine/runtime/task.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

// The forwarding reference keeps the value category: a plain type is tried as an rvalue,
// `FakeOperation&` as an lvalue. That is how the asserts below tell a temporary routine from a
// named one.
template <class T>
concept RoutineCanAwait = requires(Routine::promise_type& promise, T&& awaited) {
  promise.await_transform(std::forward<T>(awaited));
};

// Awaitable through isDone() alone, with no base class. With doneAtFrame 4 its awaiter resumes in
// frame 4.
struct FakeOperation {
  int doneAtFrame;
  bool isDone() const { return Time::frameCount() >= doneAtFrame; }
};

static_assert(RoutineCanAwait<Wait::NextFrameWait>);
static_assert(RoutineCanAwait<Routine>);
static_assert(RoutineCanAwait<FakeOperation&>);
// Routines never await promises or tasks; such code does not compile.
static_assert(!RoutineCanAwait<Task<void>>);
static_assert(!RoutineCanAwait<int>);
static_assert(!RoutineCanAwait<Routine&>);  // a routine is awaited as it is made

class Owner : public Behaviour {
  ENGINE_COMPONENT(Owner, "Test.Owner");
};

struct Resumption {
  int frame;
  FramePhase phase;
  bool operator==(const Resumption&) const = default;
};

// Tells the routines which phase is running, by a handler ahead of each phase's own work.
class RoutineTest : public engine::testing::TestEngine {
 protected:
  // Also called by the table tests after each TearDown, so the phase handlers and `owner` are made
  // anew for every engine.
  void SetUp() override {
    TestEngine::SetUp();
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
      // The cast needs the values of FramePhase to run from 0 to kFramePhaseCount - 1 without
      // gaps.
      const auto phase = static_cast<FramePhase>(i);
      engine().AddPhaseHandler(
          phase, [this, phase] { current = phase; }, -1000);
    }
    owner = &SceneObject::Create("Owner").AddComponent<Owner>();
  }

  FramePhase current = FramePhase::BeginFrame;
  Owner* owner = nullptr;
};

Routine Child(std::vector<std::string>* log) {
  log->push_back("child started");
  co_await Wait::NextFrame();
  log->push_back("child done");
}

// One routine per kind of wait: it records where it was resumed.
Routine AwaitNextFrame() { co_await Wait::NextFrame(); }
Routine AwaitEndOfFrame() { co_await Wait::EndOfFrame(); }
Routine AwaitPhysicsStep() { co_await Wait::PhysicsStep(); }
Routine AwaitSeconds() { co_await Wait::Seconds(0.05); }
Routine AwaitRealtime() { co_await Wait::SecondsRealtime(0.05); }
Routine AwaitUntil() {
  co_await Wait::Until([] { return Time::frameCount() >= 3; });
}
Routine AwaitUntilAlreadyTrue() {
  co_await Wait::Until([] { return true; });
}
Routine AwaitWhile() {
  co_await Wait::While([] { return Time::frameCount() < 2; });
}
Routine AwaitOperation() {
  // A named local lives in the coroutine frame across the suspension, so the reference being
  // awaited stays valid.
  FakeOperation operation{4};
  co_await operation;
}
Routine AwaitChild() {
  std::vector<std::string> log;
  co_await Child(&log);
}

// `wait` is taken by value so that this coroutine's frame owns it, and moved because a routine
// lvalue cannot be awaited. `phase` is a pointer because it must be read on resumption; a copy
// would hold the phase of the start call. A parent resumes in the frame and phase in which its
// child ends, so the wrapping adds no delay to what is recorded.
Routine Then(Routine wait, std::vector<Resumption>* resumed, const FramePhase* phase) {
  co_await std::move(wait);
  resumed->push_back({Time::frameCount(), *phase});
}

TEST_F(RoutineTest, ResumePoints) {
  struct Case {
    const char* name;
    Routine (*wait)();
    Resumption expected;
  };
  // Frames last 1/60 s, so 0.05 s is reached in frame 3 (3/60). The "while" case ends in frame 2,
  // the first whose count is not below 2.
  const std::vector<Case> cases = {
      {"next frame", &AwaitNextFrame, {1, FramePhase::Routines}},
      {"end of frame", &AwaitEndOfFrame, {1, FramePhase::EndOfFrame}},
      {"physics step (the first is due at 2/60 s)", &AwaitPhysicsStep, {2, FramePhase::FixedStep}},
      {"scaled seconds", &AwaitSeconds, {3, FramePhase::Routines}},
      {"real-time seconds", &AwaitRealtime, {3, FramePhase::Routines}},
      {"until", &AwaitUntil, {3, FramePhase::Routines}},
      {"until, already true: still the next frame",
       &AwaitUntilAlreadyTrue,
       {1, FramePhase::Routines}},
      {"while", &AwaitWhile, {2, FramePhase::Routines}},
      {"operation", &AwaitOperation, {4, FramePhase::Routines}},
      {"nested routine", &AwaitChild, {1, FramePhase::Routines}},
  };
  for (const Case& c : cases) {
    std::vector<Resumption> resumed;
    owner->StartRoutine(Then(c.wait(), &resumed, &current));
    EXPECT_TRUE(resumed.empty()) << c.name << ": resumed inside the start call";
    // Goes one frame past the latest expected resumption, which is frame 4.
    Step(5);
    EXPECT_EQ(resumed, std::vector<Resumption>{c.expected}) << c.name;
    TearDown();  // a fresh engine for the next case, while this case's locals still live
    SetUp();
  }
}

Routine NestedLog(std::vector<std::string>* log) {
  log->push_back("parent started");
  co_await Child(log);
  log->push_back("parent done");
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndResumesItsParentWhenItEnds) {
  std::vector<std::string> log;
  owner->StartRoutine(NestedLog(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent started", "child started"}));
  // One frame is enough for both endings: the child's last line and the parent's next line run in
  // the same step.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent started", "child started", "child done",
                                           "parent done"}));
}

// As a local of a coroutine body, it sets the flag when the coroutine frame is destroyed at a
// wait, and not at all if the body never began.
struct Guard {
  bool* unwound;
  ~Guard() { *unwound = true; }
};

// The loop has no exit, so only destroying the suspended routine unwinds it. The count equals the
// frames stepped since the start.
Routine CountFrames(int* frames, bool* unwound) {
  Guard guard{unwound};
  for (;;) {
    co_await Wait::NextFrame();
    ++*frames;
  }
}

struct StopCase {
  const char* name;
  std::function<void(Owner&)> act;
  bool stops;
};

TEST_F(RoutineTest, StopsWithItsOwnersObjectNotWithTheComponent) {
  const std::vector<StopCase> cases = {
      {"component disabled", [](Owner& o) { o.SetEnabled(false); }, false},
      {"object deactivated", [](Owner& o) { o.sceneObject().SetActive(false); }, true},
      {"parent deactivated",
       [](Owner& o) {
         // The owner's object keeps its own active flag here; it becomes inactive only through its
         // parent.
         SceneObject& parent = SceneObject::Create("Parent");
         o.transform().SetParent(&parent.transform());
         parent.SetActive(false);
       },
       true},
      {"object destroyed", [](Owner& o) { Destroy(o.sceneObject()); }, true},
      {"component destroyed", [](Owner& o) { Destroy(o); }, true},
      {"StopAllRoutines", [](Owner& o) { o.StopAllRoutines(); }, true},
      {"scene unloaded", [](Owner&) { World::OpenSingle("Next"); }, true},
  };
  for (const StopCase& c : cases) {
    int frames = 0;
    bool unwound = false;
    const RoutineHandle handle = owner->StartRoutine(CountFrames(&frames, &unwound));
    Step(2);
    ASSERT_EQ(frames, 2) << c.name;
    c.act(*owner);
    Step(2);
    EXPECT_EQ(unwound, c.stops) << c.name;
    // Two frames ran before the act; a survivor adds two more for 4, while a stopped routine stays
    // at 2.
    EXPECT_EQ(frames, c.stops ? 2 : 4) << c.name;
    EXPECT_EQ(handle.isRunning(), !c.stops) << c.name;
    TearDown();  // ends a routine still running while `unwound` is in scope
    SetUp();
  }
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatRoutineOfItsOwner) {
  Owner& other = SceneObject::Create("Other").AddComponent<Owner>();
  int firstFrames = 0, secondFrames = 0;
  bool firstUnwound = false, secondUnwound = false;
  const RoutineHandle first = owner->StartRoutine(CountFrames(&firstFrames, &firstUnwound));
  const RoutineHandle second = owner->StartRoutine(CountFrames(&secondFrames, &secondUnwound));
  other.StopRoutine(first);  // not its routine
  // This frame brings both counts to 1, which shows that the call through `other` had no effect.
  // After the owner's own call only the second routine goes on, to 2.
  Step();
  owner->StopRoutine(first);
  Step();
  EXPECT_TRUE(firstUnwound);
  EXPECT_FALSE(first.isRunning());
  EXPECT_TRUE(second.isRunning());
  EXPECT_EQ(firstFrames, 1);
  EXPECT_EQ(secondFrames, 2);
  owner->StopAllRoutines();  // the survivor points at this test's locals
}

Routine DeactivateOwnObject(Owner* owner, bool* unwound, bool* ranOn) {
  Guard guard{unwound};
  co_await Wait::NextFrame();
  owner->sceneObject().SetActive(false);
  *ranOn = true;  // the rest of this step still runs; the routine ends at its next wait
  // The routine is ended while suspended here, so the line below never runs and the flag keeps its
  // true.
  co_await Wait::NextFrame();
  *ranOn = false;
}

TEST_F(RoutineTest, ARoutineDeactivatingItsOwnObjectEndsAtItsNextWait) {
  bool unwound = false, ranOn = false;
  owner->StartRoutine(DeactivateOwnObject(owner, &unwound, &ranOn));
  // The first frame deactivates the object; the later ones would give a surviving routine the
  // chance to clear `ranOn`.
  Step(3);
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(ranOn);
}

// Waits first, so the exception escapes during a frame and not inside the start call.
Routine Fail() {
  co_await Wait::NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsTheRoutine) {
  const RoutineHandle handle = owner->StartRoutine(Fail());
  Step();
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "routine failed"));
  EXPECT_FALSE(handle.isRunning());
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  owner->sceneObject().SetActive(false);
  int frames = 0;
  bool unwound = false;
  const RoutineHandle handle = owner->StartRoutine(CountFrames(&frames, &unwound));
  EXPECT_FALSE(handle.isRunning());
  // Activating the object and stepping shows that the refused start was dropped, not put off until
  // the object woke.
  owner->sceneObject().SetActive(true);
  Step();
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(unwound);  // its body never began (the frame itself went at once)
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "inactive"));
}

Routine WaitScaledThenFlag(bool* done) {
  co_await Wait::Seconds(0.1);
  *done = true;
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotFrameWaits) {
  Time::SetTimeScale(0.0);
  bool scaledDone = false;
  int frames = 0;
  bool unwound = false;
  owner->StartRoutine(WaitScaledThenFlag(&scaledDone));
  owner->StartRoutine(CountFrames(&frames, &unwound));
  // Thirty frames would be 0.5 s at normal scale, well past the 0.1 s wait, but at scale zero none
  // of it counts. The six frames after the scale is restored supply the whole 0.1 s (6/60).
  Step(30);
  EXPECT_FALSE(scaledDone);
  EXPECT_EQ(frames, 30);
  Time::SetTimeScale(1.0);
  Step(6);
  EXPECT_TRUE(scaledDone);
  owner->StopAllRoutines();  // the frame counter points at this test's locals
}

TEST_F(RoutineTest, ShutdownDestroysPendingRoutines) {
  int frames = 0;
  bool unwound = false;
  owner->StartRoutine(CountFrames(&frames, &unwound));
  // Called here rather than left to TearDown so that the flag can be checked while the locals
  // still exist.
  engine().Shutdown();
  EXPECT_TRUE(unwound);
}

}  // namespace
}  // namespace engine::test
