// Time stamps on the engine's clock with the calendar-day test, the position holders and the
// transform container operations.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/scene_object.h"
#include "engine/core/system_clock.h"
#include "engine/core/transform.h"
#include "engine/runtime/machine_clock.h"
#include "engine/testing/test_engine.h"
#include "toolkit/utils/independent_time.h"
#include "toolkit/utils/position_holders.h"
#include "toolkit/utils/transform_container.h"

namespace Zarn::CoreUtils::Sources::Core {
namespace {

namespace chrono = std::chrono;
using chrono::days;
using chrono::hours;
using chrono::minutes;

LocalTime At(int day, int hour, int minute) {
  const chrono::local_days date(chrono::year(2026) / 12 / day);
  return LocalTime(date.time_since_epoch() + hours(hour) + minutes(minute));
}

// A LocalTime counts 100-nanosecond ticks from 1970 and a DateTime counts them from year 1, so
// only the starting point has to be shifted.
engine::DateTime AsDateTime(LocalTime time) {
  return engine::DateTime(time.time_since_epoch().count() + kTicksFromYearOneTo1970);
}

// Stamps taken on the engine's clock, which the test fakes.
class IndependentTimeTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // The lambda reads the member on each call, so assigning `now` moves the clock without
    // installing the fake again.
    engine::SystemClock::SetForTests([this] { return AsDateTime(now); });
  }

  IndependentTime StampAt(LocalTime when) {
    now = when;
    return helper.GetIndependentTime();
  }

  LocalTime now = At(27, 0, 0);
  // GoogleTest builds a new fixture for each test, so an offset set by DebugNextDay in one test
  // does not reach the next.
  IndependentTimeHelper helper;
};

TEST_F(IndependentTimeTest, AStampRecordsTheEnginesTickCountAndLocalClockInYearOneTicks) {
  const IndependentTime stamp = StampAt(At(27, 20, 55));
  EXPECT_EQ(stamp.ticks, engine::SystemClock::TickCount());
  EXPECT_EQ(stamp.time(), At(27, 20, 55));
  // 2026-12-27 is day 739976 of the proleptic calendar counted from 0001-01-01.
  EXPECT_EQ(stamp.timeTicks, (739976LL * 24 * 3600 + (20 * 60 + 55) * 60) * 10'000'000LL);
  EXPECT_FALSE(stamp.isEmpty());
  EXPECT_TRUE(IndependentTime{}.isEmpty());

  // The tick count follows the same clock: an hour later on the fake, 3,600,000 more.
  const IndependentTime later = StampAt(At(27, 21, 55));
  EXPECT_EQ(later.ticks, engine::WrapTickCount(std::int64_t{stamp.ticks} + 3'600'000));
}

TEST_F(IndependentTimeTest, DaysAreCountedBetweenCalendarDatesNotElapsedHours) {
  struct Case {
    LocalTime earlier, later;
    int days;
    ElapsedResult laterFirst, earlierFirst;
  };
  // IsEllapsedDays floors both times to dates before subtracting. Two minutes across midnight
  // (23:59 to 00:01) therefore make 1 day, while the 47 hours from the 25th at 12:00 to the 27th
  // at 11:00 make 2. Swapping the arguments gives -1 or -2, short of a positive day count; on one
  // date the difference is 0 both ways, enough for 0 days but not for 1.
  const Case cases[] = {
      {At(27, 23, 59), At(28, 0, 1), 1, ElapsedResult::Success, ElapsedResult::Fail},
      {At(27, 0, 1), At(27, 23, 59), 1, ElapsedResult::Fail, ElapsedResult::Fail},
      {At(27, 0, 1), At(27, 23, 59), 0, ElapsedResult::Success, ElapsedResult::Success},
      {At(25, 12, 0), At(27, 11, 0), 2, ElapsedResult::Success, ElapsedResult::Fail},
      {At(25, 12, 0), At(27, 11, 0), 3, ElapsedResult::Fail, ElapsedResult::Fail},
  };
  for (const Case& c : cases) {
    const IndependentTime earlier = StampAt(c.earlier);
    const IndependentTime later = StampAt(c.later);
    EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(&later, &earlier, c.days), c.laterFirst);
    EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(&earlier, &later, c.days), c.earlierFirst);
  }
  const IndependentTime any = StampAt(At(27, 12, 0));
  // A missing stamp counts as enough time passed whatever the day count, because the null check
  // returns before either time is read.
  EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(nullptr, &any, 5), ElapsedResult::Success);
  EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(&any, nullptr, 5), ElapsedResult::Success);
}

TEST_F(IndependentTimeTest, DebugNextDayMovesLaterStampsOnByADay) {
  const IndependentTime before = StampAt(At(27, 22, 0));
  helper.DebugNextDay();
  helper.DebugNextDay();
  // The fake clock has not moved since `before`, so the two days come from the offset alone, which
  // is added when a stamp is taken.
  const IndependentTime after = helper.GetIndependentTime();
  EXPECT_EQ(helper.timeCheckOffset, 2);
  EXPECT_EQ(after.time() - before.time(), days(2));
  EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(&after, &before, 2), ElapsedResult::Success);
  EXPECT_EQ(IndependentTimeHelper::IsEllapsedDays(&after, &before, 3), ElapsedResult::Fail);
}

// A millisecond is 10,000 ticks, so 19,999 ticks are 1.9999 ms and give 1. The negative case tells
// truncation toward zero (-1) from flooring, which would give -2.
TEST(IndependentTimeHelperTest, CalcTicksTruncatesToWholeMilliseconds) {
  EXPECT_EQ(IndependentTimeHelper::CalcTicks(TimeTicks(19'999)), 1);
  EXPECT_EQ(IndependentTimeHelper::CalcTicks(chrono::seconds(3)), 3000);
  EXPECT_EQ(IndependentTimeHelper::CalcTicks(TimeTicks(-19'999)), -1);
}

class UtilsEngineTest : public engine::testing::TestEngine {};

TEST_F(UtilsEngineTest, WithoutAFakeAStampHasTheLocalDateOfToday) {
  const IndependentTime stamp = IndependentTimeHelper().GetIndependentTime();
  // The zone's offset shows up as the difference between the two counts since 1970; 15 hours
  // leaves room for the time that passes between the two readings.
  const auto utc = chrono::system_clock::now();
  // Every zone lies within 14 hours of UTC.
  EXPECT_LT(chrono::abs(stamp.time().time_since_epoch() - utc.time_since_epoch()), hours(15));
}

TEST_F(UtilsEngineTest, TheSharedHelperLivesInTheEngineOnceInstalled) {
  // Has to come before Install: Default() looks the helper up in the engine's context, which holds
  // none yet.
  EXPECT_ANY_THROW(IndependentTimeHelper::Default());
  IndependentTimeHelper::Install(engine());
  IndependentTimeHelper::Default().DebugNextDay();
  EXPECT_EQ(IndependentTimeHelper::Default().timeCheckOffset, 1);
}

TEST_F(UtilsEngineTest, PositionHoldersAndTransformContainers) {
  Position plain({1, 2, 3});
  plain.SetPosition({4, 5, 6});
  EXPECT_EQ(plain.position(), engine::Vec3(4, 5, 6));

  engine::SceneObject& object = engine::SceneObject::Create("Body");
  object.transform().SetPosition({7, 0, 0});
  object.transform().SetLocalScale({2, 2, 2});
  PositionGetterRigidbody body(object.AddComponent<engine::Body3D>());
  EXPECT_EQ(body.position(), engine::Vec3(7, 0, 0));

  struct Container final : Motions::ITransformContainer {
    engine::Transform* transformValue() const override { return held; }
    engine::Transform* held = nullptr;
  } container;
  // While `held` is null the operations treat the container as having no transform: the point
  // comes back unchanged and the matrix is the identity.
  EXPECT_EQ(TransformContainerExtensions::TransformPoint(container, {1, 1, 1}),
            engine::Vec3(1, 1, 1));
  EXPECT_EQ(TransformContainerExtensions::LocalToWorldMatrix(container),
            engine::Matrix4x4::identity);
  container.held = &object.transform();
  // Scale is applied before the translation: (1, 1, 1) doubles to (2, 2, 2), and adding (7, 0, 0)
  // gives (9, 2, 2).
  EXPECT_EQ(TransformContainerExtensions::TransformPoint(container, {1, 1, 1}),
            engine::Vec3(9, 2, 2));
  EXPECT_EQ(TransformContainerExtensions::LocalToWorldMatrix(container),
            object.transform().localToWorldMatrix());
}

}  // namespace
}  // namespace Zarn::CoreUtils::Sources::Core
