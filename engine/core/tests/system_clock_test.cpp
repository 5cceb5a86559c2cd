// The wall clock and tick count game code reads, faked per engine.

#include "engine/core/system_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/runtime/machine_clock.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using SystemClockTest = testing::TestEngine;

// The machine's clock, as read now: within a day of UTC, after the code was written.
void ExpectMachineTime(DateTime local) {
  EXPECT_GE(local.Year(), 2024);
  EXPECT_LE((SystemClock::UtcNow() - local).TotalHours(), 24.0);
  EXPECT_GE((SystemClock::UtcNow() - local).TotalHours(), -24.0);
}

TEST_F(SystemClockTest, AFakeGovernsNowUtcAndTheTickCountUntilTakenBack) {
  DateTime fake(2024, 6, 30, 23, 59, 59);
  SystemClock::SetForTests([&] { return fake; });
  const std::int32_t ticks = SystemClock::TickCount();
  EXPECT_EQ(SystemClock::Now(), fake);
  fake = fake.AddSeconds(1);  // midnight passes
  EXPECT_EQ(SystemClock::Now(), DateTime(2024, 7, 1));
  EXPECT_EQ(SystemClock::TickCount(), WrapTickCount(std::int64_t{ticks} + 1000));
  // UTC keeps the machine's offset from local time (at most a day either way).
  EXPECT_LE((SystemClock::UtcNow() - fake).TotalHours(), 24.0);
  EXPECT_GE((SystemClock::UtcNow() - fake).TotalHours(), -24.0);
  // A month on, the count has wrapped past its 24.8 days as the device's does.
  fake = fake.AddDays(30);
  EXPECT_EQ(SystemClock::TickCount(),
            WrapTickCount(std::int64_t{ticks} + 1000 + std::int64_t{30} * 86'400'000));

  SystemClock::SetForTests(nullptr);
  ExpectMachineTime(SystemClock::Now());
  const std::int32_t machine = MachineClock::TickCount();
  EXPECT_GE(SystemClock::TickCount(), machine);
}

TEST_F(SystemClockTest, TheFakeGoesWithItsEngine) {
  SystemClock::SetForTests([] { return DateTime(1999, 12, 31, 23, 59, 59); });
  EXPECT_EQ(SystemClock::Now().Year(), 1999);
  TearDown();
  ExpectMachineTime(SystemClock::Now());  // no engine: the machine's clock
  EXPECT_THROW(SystemClock::SetForTests([] { return DateTime(); }), std::logic_error);
  SetUp();
  ExpectMachineTime(SystemClock::Now());  // a new engine starts on it too
}

}  // namespace
}  // namespace engine
