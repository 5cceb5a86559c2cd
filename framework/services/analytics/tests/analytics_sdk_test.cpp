/*
 * Exercises the two analytics SDK singletons through their test controls: what was sent through a
 * public call is read back from recorded lists, and answers such as a device id error or a
 * dependency status are planted before the call that should return them. Most checks run straight
 * after the call. The dependency check is the exception, because it finishes on a real worker
 * thread and the test has to pump engine frames until its tasks complete.
 */
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/device_info.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/workers.h"
#include "framework/services/analytics/sdk/app_analytics_sdk.h"
#include "framework/services/analytics/sdk/events_sdk.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "framework/testing/framework_test_engine.h"

namespace Zarn::Analytics::Sdk {
namespace {

using engine::DeviceInfo;
using engine::Task;
using engine::WorkerMode;
using engine::Workers;
using Zarn::testing::AppAnalyticsSdkControls;
using Zarn::testing::EventsSdkControls;

class AnalyticsSdkTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  // Frames a millisecond apart, for real worker threads; false when `done` never held in ten
  // seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    // The steady clock is used so that a change of the system time can't shorten or stretch the
    // ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline and before the first frame, so one that already
    // holds returns true without stepping the engine.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(AnalyticsSdkTest, TheEventsSdkRecordsEventsAndAdRevenueAsGiven) {
  EventsSdk& sdk = EventsSdk::Instance();
  EXPECT_EQ(&sdk, &EventsSdk::Instance()) << "a shared instance";
  // One parameter per value type, with monostate standing for a null value. The checks below rely
  // on this order: index 3 is Revenue.
  sdk.ReportEvent("MinigameStarted", {{"Id", std::string("letter_find")},
                                      {"Round", std::int32_t{2}},
                                      {"Score", 0.5f},
                                      {"Revenue", DecimalText{"1.25"}},
                                      {"Won", true},
                                      {"Note", std::monostate{}}});
  sdk.ReportAdRevenue({DecimalText{"0.002"}, "USD", "network", "unit", std::nullopt, "estimated"});

  const auto& events = EventsSdkControls::events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "MinigameStarted");
  ASSERT_EQ(events[0].parameters.size(), 6u);
  // Decimals travel as text, so the digits must come back exactly as written, with no rounding
  // through a floating-point type.
  EXPECT_EQ(std::get<DecimalText>(events[0].parameters[3].second).text, "1.25");
  const auto& revenues = EventsSdkControls::adRevenues();
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_EQ(revenues[0].currency, "USD");
  EXPECT_FALSE(revenues[0].adPlacementId);
}

TEST_F(AnalyticsSdkTest, TheDeviceIdentifierRequestIsAnsweredOnceThroughTheCallback) {
  struct Answer {
    std::optional<std::string> id;
    std::optional<std::string> error;
  };
  std::vector<Answer> answers;
  // Captures the local list by reference, which works because both requests below answer before
  // the test body ends.
  auto record = [&](std::optional<std::string> id, std::optional<std::string> error) {
    answers.push_back({std::move(id), std::move(error)});
  };

  EventsSdk::Instance().RequestDeviceId(record);
  // Checked with no frame stepped in between: the callback has to run before RequestDeviceId
  // returns.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, DeviceInfo::uniqueId());
  EXPECT_FALSE(answers[0].error);

  EventsSdkControls::SetDeviceIdError("not ready");
  EventsSdk::Instance().RequestDeviceId(record);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1].id);
  EXPECT_EQ(answers[1].error, "not ready");
  // Failed requests count as well, so one success and one error give 2.
  EXPECT_EQ(EventsSdkControls::deviceIdRequests(), 2);
}

// Records the thread on which the coroutine continues after co_await. The pointer is written at
// that moment, so its target must live until the task has completed.
Task<DependencyStatus> AwaitCheck(std::thread::id* resumedOn) {
  const DependencyStatus status =
      co_await AppAnalyticsSdk::Instance().CheckAndFixDependenciesAsync();
  *resumedOn = std::this_thread::get_id();
  co_return status;
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckCompletesOnAWorkerAndAwaitersResumeOnTheMainThread) {
  Workers::SetMode(WorkerMode::Threaded);
  AppAnalyticsSdkControls::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  std::thread::id resumedOn;
  Task<DependencyStatus> awaited = AwaitCheck(&resumedOn);
  // A second check that nobody awaits, so its result is read from the SDK's own task and not
  // through a coroutine.
  Task<DependencyStatus> raw = AppAnalyticsSdk::Instance().CheckAndFixDependenciesAsync();

  ASSERT_TRUE(PumpUntil([&] { return awaited.IsCompleted() && raw.IsCompleted(); }));
  EXPECT_EQ(awaited.Result(), DependencyStatus::UnavailableMissing);
  // PumpUntil steps frames on this thread, so equal ids show that the awaiter was resumed here and
  // not on the worker.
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
  const auto& events = AppAnalyticsSdkControls::events();
  ASSERT_EQ(events.size(), 2u);
  // std::get throws when another alternative is held, so this checks the stored type as well as
  // the value 3.
  EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[1].value), 3);
  EXPECT_TRUE(events[1].parameters.empty());
}

}  // namespace
}  // namespace Zarn::Analytics::Sdk
