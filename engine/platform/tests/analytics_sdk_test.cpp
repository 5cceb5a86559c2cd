/*
 * Checks that the two analytics SDK objects record what they are given, and how their requests are
 * answered. The tests report events through the shared instances and read them back from the
 * recorded lists. The device identifier answer is expected during the call itself, while the
 * dependency check finishes on a worker and needs the main thread to be pumped before its awaiter
 * goes on.
 */
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/app_analytics_sdk.h"
#include "engine/platform/device_info.h"
#include "engine/platform/events_sdk.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/workers.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;

class AnalyticsSdkTest : public PlatformTest {};

TEST_F(AnalyticsSdkTest, TheEventsSdkRecordsEventsAndAdRevenueAsGiven) {
  EventsSdk& sdk = EventsSdk::Instance();
  EXPECT_EQ(&sdk, &EventsSdk::Instance()) << "a shared instance";
  // One parameter of each kind, with monostate for a missing value.
  sdk.ReportEvent("MinigameStarted", {{"Id", std::string("letter_find")},
                                      {"Round", std::int32_t{2}},
                                      {"Score", 0.5f},
                                      {"Revenue", DecimalText{"1.25"}},
                                      {"Won", true},
                                      {"Note", std::monostate{}}});
  sdk.ReportAdRevenue({DecimalText{"0.002"}, "USD", "network", "unit", std::nullopt, "estimated"});

  ASSERT_EQ(sdk.events().size(), 1u);
  EXPECT_EQ(sdk.events()[0].name, "MinigameStarted");
  ASSERT_EQ(sdk.events()[0].parameters.size(), 6u);
  // Index 3 is "Revenue", so the order of the parameters is kept. The amount is compared as text,
  // which shows that it did not pass through a floating-point number.
  EXPECT_EQ(std::get<DecimalText>(sdk.events()[0].parameters[3].second).text, "1.25");
  ASSERT_EQ(sdk.adRevenues().size(), 1u);
  EXPECT_EQ(sdk.adRevenues()[0].currency, "USD");
  EXPECT_FALSE(sdk.adRevenues()[0].adPlacementId);
}

TEST_F(AnalyticsSdkTest, TheDeviceIdentifierRequestIsAnsweredOnceThroughTheCallback) {
  struct Answer {
    std::optional<std::string> id;
    std::optional<std::string> error;
  };
  std::vector<Answer> answers;
  // Collects each answer in a list, so a callback that comes twice shows up as well as one that is
  // missing.
  auto record = [&](std::optional<std::string> id, std::optional<std::string> error) {
    answers.push_back({std::move(id), std::move(error)});
  };

  EventsSdk::Instance().RequestDeviceId(record);
  // Nothing is pumped in between, so the callback has to run before RequestDeviceId returns.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, DeviceInfo::uniqueId());
  EXPECT_FALSE(answers[0].error);

  EventsSdk::Instance().SetDeviceIdError("not ready");
  EventsSdk::Instance().RequestDeviceId(record);
  ASSERT_EQ(answers.size(), 2u);
  // With an error set, the answer carries the error alone and no identifier.
  EXPECT_FALSE(answers[1].id);
  EXPECT_EQ(answers[1].error, "not ready");
  // The refused request counts too.
  EXPECT_EQ(EventsSdk::Instance().deviceIdRequests(), 2);
}

// Notes the thread on which the coroutine continues after the wait. The pointer is written at that
// later time, so its target has to outlive the task.
Task<DependencyStatus> AwaitCheck(std::thread::id* resumedOn) {
  const DependencyStatus status =
      co_await AppAnalyticsSdk::Instance().CheckAndFixDependenciesAsync();
  *resumedOn = std::this_thread::get_id();
  co_return status;
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckCompletesOnAWorkerAndAwaitersResumeOnTheMainThread) {
  // Real worker threads are needed here; otherwise the check could finish on the main thread and
  // the place of resumption would prove nothing.
  Workers::SetMode(WorkerMode::Threaded);
  AppAnalyticsSdk::Instance().SetDependencyStatus(DependencyStatus::UnavailableMissing);
  std::thread::id resumedOn;
  Task<DependencyStatus> awaited = AwaitCheck(&resumedOn);
  Task<DependencyStatus> raw = AppAnalyticsSdk::Instance().CheckAndFixDependenciesAsync();

  // The awaiter can resume only while this thread pumps, so waiting on the tasks without pumping
  // would not end.
  ASSERT_TRUE(PumpUntil([&] { return awaited.IsCompleted() && raw.IsCompleted(); }));
  EXPECT_EQ(awaited.Result(), DependencyStatus::UnavailableMissing);
  // A default thread id equals that of no running thread, so this also fails if the coroutine
  // never wrote it.
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(ToString(raw.Result()), "UnavailableMissing");
}

TEST_F(AnalyticsSdkTest, TheAppAnalyticsSdkRecordsTypedEvents) {
  AppAnalyticsSdk::Instance().LogEvent("MinigameStageStarted",
                                       {{"Id", std::string("cook")},
                                        {"Round", std::int64_t{3}},
                                        {"Speed", 1.5},
                                        {"Won", std::string("Unknown value param")}});
  AppAnalyticsSdk::Instance().LogEvent("FifthCollectibleReceived");
  const auto& events = AppAnalyticsSdk::Instance().events();
  ASSERT_EQ(events.size(), 2u);
  // std::get throws for another alternative, so the line checks the stored type along with the
  // value.
  EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[1].value), 3);
  EXPECT_TRUE(events[1].parameters.empty());
}

}  // namespace
}  // namespace engine
