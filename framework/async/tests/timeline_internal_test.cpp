/*
 * Checks the timeline's clock arithmetic and the order in which its entries come due, without a
 * running engine. Delays in seconds become whole units, 65535 to the second, and a test moves the
 * clock by passing a hand-made delta to Update. Posting just stores an entry; callbacks run inside
 * a later Update, so flags and logs captured by the lambdas show on which tick each one ran. The
 * remaining tests cover cancelling, throwing callbacks, arguments and restarting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "framework/async/internal/timeline_internal.h"

namespace Zarn::Core::Asyncs::Internal {
namespace {

constexpr std::uint64_t kSixtiethUnits = 1092;  // 1/60 s is 1092.25 units

// The delta for one tick: the frame count always moves by one, while the two clocks can be set
// apart, for example scaled 0 to imitate a stopped time scale.
CurrentTime Frame(std::uint64_t scaled = kSixtiethUnits, std::uint64_t unscaled = kSixtiethUnits) {
  return CurrentTime(scaled, unscaled, 1);
}

TEST(CurrentTimeTest, FromSecondsRoundsInSinglePrecisionWithHalvesToEven) {
  struct Case {
    float seconds;
    std::uint64_t units;
  };
  // At 65535 units a second, 0.5 s and 1.5 s fall exactly between two integers. Rounding halves up
  // would turn 98302.5 into 98303; the even neighbour is 98302. Likewise -0.5 s is -32767.5 units
  // and goes to -32768, kept as its unsigned bit pattern.
  const Case cases[] = {
      {1.0f / 60.0f, 1092},  // 1092.25
      {0.5f, 32768},         // 32767.5, to the even neighbour
      {1.5f, 98302},         // 98302.5, to the even neighbour
      {1.0f, 65535},
      {0.0f, 0},
      {-0.5f, static_cast<std::uint64_t>(std::int64_t{-32768})},  // the bits of the signed count
      // 8388609 units, not halfway: floor(units + 0.5) with the sum itself rounded in single
      // precision (to 8388610), not the nearest integer.
      {0x1.000102p+7f, 8388610},
      {0x1.10d932p+47f, 9830250778340622336u},  // beyond the signed range, still exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CurrentTime::FromSeconds(c.seconds), c.units);
  }
}

// Converting an out-of-range float to an integer is undefined in C++, so these inputs need defined
// answers. Too large gives the unsigned maximum, too small gives the bits of the signed minimum
// (2^63 when read as unsigned), and NaN gives 0.
TEST(CurrentTimeTest, FromSecondsSaturatesOutOfRangeValuesAndMapsNanToZero) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const auto kMostNegative = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(CurrentTime::FromSeconds(std::numeric_limits<float>::infinity()), kMax);
  EXPECT_EQ(CurrentTime::FromSeconds(1e30f), kMax);
  EXPECT_EQ(CurrentTime::FromSeconds(-std::numeric_limits<float>::infinity()), kMostNegative);
  EXPECT_EQ(CurrentTime::FromSeconds(-1e30f), kMostNegative);
  EXPECT_EQ(CurrentTime::FromSeconds(std::numeric_limits<float>::quiet_NaN()), 0u);
}

TEST(TimelineInternalTest, EndlessDelayIsNeverDueAndNanDelayIsDueAtTheNextTick) {
  TimelineInternal timeline;
  bool endless = false, huge = false, nan = false;
  timeline.Post(std::numeric_limits<float>::infinity(), engine::Lambda([&] { endless = true; }),
                false);
  timeline.Update(Frame());  // the clock has moved: a wrapping deadline would now lie in the past
  // The clock stands at 1092 here. Adding the saturated delay with wrap-around would give a
  // deadline of 1091, already past, and the entry would fire on the next tick.
  timeline.Post(1e30f, engine::Lambda([&] { huge = true; }), true);
  timeline.Post(std::numeric_limits<float>::quiet_NaN(), engine::Lambda([&] { nan = true; }),
                false);
  for (int tick = 0; tick < 10; ++tick) timeline.Update(Frame());
  EXPECT_TRUE(nan);
  EXPECT_FALSE(endless);
  EXPECT_FALSE(huge);
  // The two endless entries stay on the timeline; the NaN one has run and gone.
  EXPECT_EQ(timeline.EntryCount(), 2u);
}

TEST(CurrentTimeTest, GetTimeByModeAndWrappingAddition) {
  const CurrentTime time(10, 20, 30);
  EXPECT_EQ(time.GetTime(TimeMode::Scaled), 10u);
  EXPECT_EQ(time.GetTime(TimeMode::Unscaled), 20u);
  EXPECT_EQ(time.GetTime(TimeMode::Frames), 30u);
  EXPECT_EQ(time.GetTime(TimeMode::None), 0u);
  // Addition wraps as unsigned arithmetic does: the maximum plus 2 is 1.
  const CurrentTime max(std::numeric_limits<std::uint64_t>::max(), 0, 0);
  EXPECT_EQ((max + CurrentTime(2, 0, 0)).time, 1u);
}

// Ticks until `done` is set, returning the tick on which it was; 0 if not within `limit`.
int TickOn(TimelineInternal& timeline, const bool& done, int limit, CurrentTime delta = Frame()) {
  for (int tick = 1; tick <= limit; ++tick) {
    timeline.Update(delta);
    if (done) return tick;
  }
  return 0;
}

TEST(TimelineInternalTest, WaitsCompleteOnTheExpectedTick) {
  struct Case {
    const char* name;
    std::function<void(TimelineInternal&, engine::Delegate<void()>)> post;
    int tick;
  };
  // The extra tick comes from the truncated delta. Sixty ticks make 60 * 1092 = 65520 units, 15
  // short of one second, so it takes 61; half a second is 32768 units, 8 more than thirty ticks
  // give. The literal's type picks the overload: 1.0f is seconds, 1LL is frames.
  const std::vector<Case> cases = {
      {"1 s at 1/60", [](auto& t, auto a) { t.Post(1.0f, a, false); }, 61},
      {"0.5 s at 1/60", [](auto& t, auto a) { t.Post(0.5f, a, false); }, 31},
      {"0 s", [](auto& t, auto a) { t.Post(0.0f, a, false); }, 1},
      {"negative delay is clamped", [](auto& t, auto a) { t.Post(-3.0f, a, true); }, 1},
      {"0 frames", [](auto& t, auto a) { t.Post(0LL, a); }, 1},
      {"1 frame", [](auto& t, auto a) { t.Post(1LL, a); }, 1},
      {"3 frames", [](auto& t, auto a) { t.Post(3LL, a); }, 3},
      {"negative frames are clamped", [](auto& t, auto a) { t.Post(-2LL, a); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineInternal timeline;
    bool done = false;
    c.post(timeline, engine::Lambda([&done] { done = true; }));
    EXPECT_FALSE(done);  // never inside the post
    EXPECT_EQ(TickOn(timeline, done, 200), c.tick);
  }
}

TEST(TimelineInternalTest, ScaledTimeStopsAtScaleZeroWhileUnscaledAndFramesGoOn) {
  TimelineInternal timeline;
  bool scaled = false, unscaled = false, frames = false;
  timeline.Post(0.1f, engine::Lambda([&] { scaled = true; }), false);
  timeline.Post(0.1f, engine::Lambda([&] { unscaled = true; }), true);
  timeline.Post(5LL, engine::Lambda([&] { frames = true; }));
  // The scaled clock gets 0 each time. The unscaled one passes 0.1 s, about 6554 units, on the
  // seventh tick (7 * 1092 = 7644), so a hundred ticks leave ample room.
  for (int tick = 0; tick < 100; ++tick) timeline.Update(Frame(0, kSixtiethUnits));
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  EXPECT_TRUE(frames);
}

// Both entries are due on the same tick and the later post runs first. A zero-frame post made from
// inside a callback is not picked up by the Update in progress, so a callback can repost itself
// without looping forever.
TEST(TimelineInternalTest, DueEntriesRunLastPostedFirstAndNewPostsWaitForTheNextTick) {
  TimelineInternal timeline;
  std::vector<std::string> log;
  timeline.Post(0LL, engine::Lambda([&] { log.push_back("first"); }));
  timeline.Post(0LL, engine::Lambda([&] {
                  log.push_back("second");
                  timeline.Post(0LL,
                                engine::Lambda([&] { log.push_back("posted during the tick"); }));
                }));
  timeline.Update(Frame());
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
  timeline.Update(Frame());
  EXPECT_EQ(log.back(), "posted during the tick");
}

TEST(TimelineInternalTest, CancelledEntryNeverRunsAndLeavesAtTheNextTick) {
  TimelineInternal timeline;
  bool ran = false;
  const auto cancelled = timeline.Post(5LL, engine::Lambda([&] { ran = true; }));
  // Cancelling marks the entry but does not remove it, so the count stays 1 until the next Update.
  // That Update drops it although its five frames are not over.
  cancelled->Cancel();
  EXPECT_EQ(timeline.EntryCount(), 1u);
  timeline.Update(Frame());
  EXPECT_EQ(timeline.EntryCount(), 0u);
  for (int tick = 0; tick < 10; ++tick) timeline.Update(Frame());
  EXPECT_FALSE(ran);

  const auto invoked =
      timeline.Post(0LL, engine::Delegate<void()>());  // no callback: still invoked
  timeline.Update(Frame());
  // The handle outlives the entry's stay on the timeline, and a late Cancel does not undo the
  // record that it was invoked: both flags end up true.
  invoked->Cancel();
  EXPECT_TRUE(invoked->invoked);
  EXPECT_TRUE(invoked->cancelled);
}

TEST(TimelineInternalTest, ThrowingCallbackRunsOnceAndTheEntriesBelowItRunNextTick) {
  TimelineInternal timeline;
  int throws = 0;
  bool below = false;
  timeline.Post(0LL, engine::Lambda([&] { below = true; }));
  // Posted last so that it runs first. Its exception leaves Update before "below" gets a turn, yet
  // the entry counts as spent, so the second tick does not throw again.
  timeline.Post(0LL, engine::Lambda([&] {
                  ++throws;
                  throw std::runtime_error("callback");
                }));
  EXPECT_THROW(timeline.Update(Frame()), std::runtime_error);
  EXPECT_FALSE(below);
  timeline.Update(Frame());
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(below);
}

TEST(TimelineInternalTest, ArgumentEntriesPassTheirArgumentAndRestartEmptiesTheTimeline) {
  TimelineInternal timeline;
  int received = 0;
  timeline.Post<int>(0LL, engine::Lambda([&](int value) { received = value; }), 5);
  timeline.Update(Frame());
  EXPECT_EQ(received, 5);
  timeline.Post(9LL, engine::Delegate<void()>());
  // One tick has passed by now, so the zero frame below shows that Restart also winds back the
  // clock, not just that it empties the list.
  timeline.Restart();
  EXPECT_EQ(timeline.EntryCount(), 0u);
  EXPECT_EQ(timeline.time().frame, 0u);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs::Internal
