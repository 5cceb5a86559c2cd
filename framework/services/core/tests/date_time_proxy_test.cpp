/*
 * Checks how a date and its kind share one 64-bit `_value`: ticks in the low 62 bits, kind in the
 * top two. The tests read the accessors and the raw field side by side, so a changed layout fails
 * even if the round trip still works.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "framework/services/core/date_time_proxy.h"

namespace Zarn::Core {
namespace {

TEST(DateTimeProxyTest, KeepsInstantAndKindInTheBinaryLayout) {
  const engine::DateTime instant(2024, 3, 31, 1, 30, 15, 250);
  struct Case {
    DateTimeKind kind;
    std::uint64_t kindBits;
  };
  for (const Case& c : {Case{DateTimeKind::Unspecified, 0}, Case{DateTimeKind::Utc, 1},
                        Case{DateTimeKind::Local, 2}}) {
    const DateTimeProxy proxy(instant, c.kind);
    EXPECT_EQ(proxy.value(), instant);
    EXPECT_EQ(proxy.kind(), c.kind);
    // The unsigned cast makes the shift fill with zeros. Local is binary 10 and sets the top bit,
    // so a signed shift would give -2 instead of 2.
    EXPECT_EQ(static_cast<std::uint64_t>(proxy._value) >> 62, c.kindBits);
    EXPECT_FALSE(proxy.isEmpty());
  }
  const DateTimeProxy utc(instant, DateTimeKind::Utc);
  EXPECT_EQ(static_cast<std::uint64_t>(utc._value) & ((std::uint64_t{1} << 62) - 1),
            static_cast<std::uint64_t>(instant.Ticks()));
}

TEST(DateTimeProxyTest, DefaultIsEmptyAndReassigningReplacesTheValue) {
  DateTimeProxy proxy;
  EXPECT_TRUE(proxy.isEmpty());
  EXPECT_EQ(proxy.value(), engine::DateTime());

  proxy.value(engine::DateTime(2000, 1, 1), DateTimeKind::Utc);
  // No kind is passed here, so the earlier Utc must give way to Unspecified.
  proxy.value(engine::DateTime(2001, 2, 3));
  EXPECT_EQ(proxy.value(), engine::DateTime(2001, 2, 3));
  EXPECT_EQ(proxy.kind(), DateTimeKind::Unspecified);
}

TEST(TimeSpanProxyTest, KeepsTheTicks) {
  TimeSpanProxy proxy(engine::TimeSpan(1, 2, 3));
  EXPECT_EQ(proxy.value(), engine::TimeSpan(1, 2, 3));
  EXPECT_EQ(proxy._value, engine::TimeSpan(1, 2, 3).Ticks());
  EXPECT_TRUE(TimeSpanProxy().isEmpty());
  EXPECT_TRUE(TimeSpanProxy(engine::TimeSpan::Zero()).isEmpty());
}

}  // namespace
}  // namespace Zarn::Core
