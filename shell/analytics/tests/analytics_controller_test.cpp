// The game's analytics events as the pipeline's adapters receive them, the stage extras by
// their exact kind, what the SDK adapter makes of them, and the SDK's dependency check.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/runtime/workers.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/zarn_analytics.h"
#include "framework/services/analytics/zarn_analytics_config.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/analytics/sdk_analytics_adapter.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers {
namespace {

using ::testing::ElementsAre;
using Zarn::Analytics::AnalyticsParameters;
using Zarn::Analytics::AnalyticsParamValue;
using Zarn::Analytics::Decimal;
using Zarn::Analytics::Sdk::AppAnalyticsParameter;
using Zarn::Analytics::Sdk::DependencyStatus;
using Zarn::testing::AppAnalyticsSdkControls;
using Lines = std::vector<std::string>;

// The prefix records the kind, so a test can tell the integer 3 (i:3) from the text 3 (s:3).
// Floats go through std::to_string and show six decimals: 0.5f is written as f:0.500000. Writer
// needs an overload for each kind of the variant, or std::visit does not compile.
std::string Written(const AnalyticsParamValue& value) {
  struct Writer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const std::string& v) const { return "s:" + v; }
    std::string operator()(std::int32_t v) const { return "i:" + std::to_string(v); }
    std::string operator()(float v) const { return "f:" + std::to_string(v); }
    std::string operator()(const Decimal& v) const { return "d:" + v.ToString(); }
    std::string operator()(bool v) const { return v ? "b:true" : "b:false"; }
  };
  return std::visit(Writer{}, value);
}

// Here d: marks a double, while in the overload above it marks a Decimal. The l: prefix marks the
// 64-bit integer, so Round=i:4 in the pipeline reads Round=l:4 at the SDK.
std::string Written(const AppAnalyticsParameter& parameter) {
  struct Writer {
    std::string operator()(const std::string& v) const { return "s:" + v; }
    std::string operator()(std::int64_t v) const { return "l:" + std::to_string(v); }
    std::string operator()(double v) const { return "d:" + std::to_string(v); }
  };
  return parameter.name + "=" + std::visit(Writer{}, parameter.value);
}

// An adapter that writes each event it is given as "Name{Id=s:x,Round=i:3}".
class CaptureAdapter final : public Zarn::Analytics::IEventsAdapter {
 public:
  // The list is shared because the pipeline creates the adapter itself through the configuration;
  // the fixture never sees the adapter and reads the lines through its own pointer.
  explicit CaptureAdapter(std::shared_ptr<Lines> lines) : _lines(std::move(lines)) {}
  std::string Name() const override { return "Capture"; }
  void ReportEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
    std::string line = std::string(eventName) + "{";
    for (const auto& [name, value] : parameters) {
      // A line still ending in the opening brace has no parameter yet, so the first one gets no
      // comma.
      if (line.back() != '{') line += ",";
      line += name + "=" + Written(value);
    }
    _lines->push_back(line + "}");
  }
  engine::Task<std::string> RequestUserId() override {
    return engine::Task<std::string>::FromResult("capture");
  }

 private:
  std::shared_ptr<Lines> _lines;
};

// Lets the pipeline create capture adapters in the same way as real ones. Each instance it makes
// writes to the one list given here.
class CaptureAdapterConfig final : public Zarn::Analytics::AnalyticEventsAdapterConfig {
 public:
  explicit CaptureAdapterConfig(std::shared_ptr<Lines> lines)
      : AnalyticEventsAdapterConfig("CaptureAdapterConfig"), _lines(std::move(lines)) {}
  std::string Name() const override { return "Capture"; }
  std::shared_ptr<Zarn::Analytics::IEventsAdapter> CreateInstance() override {
    return std::make_shared<CaptureAdapter>(_lines);
  }
  void InstantiateTemplates(engine::Transform&) override {}

 private:
  std::shared_ptr<Lines> _lines;
};

// A pipeline whose configuration lists the capture adapter and the SDK adapter, and an analytics
// controller on an object of its own.
class AnalyticsControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  // The base fixture goes first, because the controller's scene object needs the engine it sets
  // up. Initialize is left to each test, so that a test can look at the state before the pipeline
  // starts.
  void SetUp() override {
    ShellTestEngine::SetUp();
    // The list holds addresses of fixture members, which live as long as the fixture does.
    config.SetEventAdapterConfigs(
        Zarn::Analytics::ZarnAnalyticsConfig::AdapterConfigs{&capture, &sdk});
    // The loader ignores the path it is asked for and always answers with the fixture's
    // configuration, so no asset is read. It has to be in place before a test calls Initialize.
    Zarn::Analytics::ZarnAnalyticsConfig::SetResourceLoader([this](std::string_view) {
      return engine::Ref<Zarn::Analytics::ZarnAnalyticsConfig>(&config);
    });
    controller =
        &engine::SceneObject::Create("AnalyticsController").AddComponent<AnalyticsController>();
  }

  // The SDK's events, one line each: "Name{Id=s:x,Round=l:3}".
  static Lines SdkLines() {
    // Built anew on each call from the events the SDK controls have recorded, in the same form as
    // the captured lines, so both can be compared with one expectation.
    Lines lines;
    for (const auto& event : AppAnalyticsSdkControls::events()) {
      std::string line = event.name + "{";
      for (const AppAnalyticsParameter& parameter : event.parameters) {
        if (line.back() != '{') line += ",";
        line += Written(parameter);
      }
      lines.push_back(line + "}");
    }
    return lines;
  }

  bool LoggedInfo(std::string_view line) { return logs().Contains(engine::LogLevel::Info, line); }

  // Must stay declared before capture, whose initializer copies this pointer: members are
  // initialized in the order of their declaration.
  std::shared_ptr<Lines> captured = std::make_shared<Lines>();
  CaptureAdapterConfig capture{captured};
  Analytics::Sdk::SdkAnalyticsAdapterConfig sdk;
  Zarn::Analytics::ZarnAnalyticsConfig config;
  AnalyticsController* controller = nullptr;
};

TEST_F(AnalyticsControllerTest, EachEventReachesEveryAdapterWithItsNameAndParametersInOrder) {
  controller->Initialize();
  struct Case {
    std::function<void(AnalyticsController&)> report;
    const char* expected;
  };
  // Each row pairs one controller call with the exact line expected from it. The reports without
  // parameters end in empty braces.
  const Case cases[] = {
      {[](auto& c) { c.MinigamesBlockStarted("LettersBlock"); },
       "MinigamesBlockStarted{Id=s:LettersBlock}"},
      {[](auto& c) { c.MinigameStarted("LetterFind"); }, "MinigameStarted{Id=s:LetterFind}"},
      {[](auto& c) { c.MinigameStageStarted("LetterFind", "Round1"); },
       "MinigameStageStarted{Id=s:LetterFind,Stage=s:Round1}"},
      {[](auto& c) { c.MinigameStageFinished("LetterFind", "Round1"); },
       "MinigameStageFinished{Id=s:LetterFind,Stage=s:Round1}"},
      {[](auto& c) { c.MinigameFinished("LetterFind"); }, "MinigameFinished{Id=s:LetterFind}"},
      {[](auto& c) { c.CollectibleReceived("Giraffe"); }, "CollectibleReceived{Id=s:Giraffe}"},
      {[](auto& c) { c.FifthCollectibleReceived(); }, "FifthCollectibleReceived{}"},
      {[](auto& c) { c.TenthCollectibleReceived(); }, "TenthCollectibleReceived{}"},
      {[](auto& c) { c.FifteenthCollectibleReceived(); }, "FifteenthCollectibleReceived{}"},
      {[](auto& c) { c.MinigamesBlockFinished("LettersBlock"); },
       "MinigamesBlockFinished{Id=s:LettersBlock}"},
  };
  // All the events are reported before the single Step, so the comparison below also checks that
  // they arrive in the order they were reported.
  Lines expected;
  for (const Case& c : cases) {
    c.report(*controller);
    expected.emplace_back(c.expected);
  }
  EXPECT_TRUE(captured->empty()) << "delivered at the next update";
  Step();
  EXPECT_EQ(*captured, expected);
  // The same expectation serves both adapters because every parameter here is text, which both
  // Written overloads mark with s:.
  EXPECT_EQ(SdkLines(), expected) << "text stays text for the SDK";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(AnalyticsControllerTest, StageExtrasGoByTheirExactKindAndTheSdkGetsItsOwnKinds) {
  controller->Initialize();
  StageParameters extras;
  // The C++ type of each argument decides its kind: 3 is a 32-bit integer, 0.5f a float and 0.25 a
  // double. The two null cases differ in route: Nothing is given an empty StageValue, while
  // Missing goes through the const char* overload.
  extras.Set("Round", 3)
      .Set("Word", "мама")
      .Set("Score", 0.5f)
      .Set("Price", Decimal::Parse("1.25"))
      .Set("Hint", true)
      .Set("Big", std::int64_t{1} << 40)
      .Set("Precise", 0.25)
      .Set("Where", OtherStageValue{"Vector2"})
      .Set("Nothing", StageValue{})
      .Set("Missing", static_cast<const char*>(nullptr))
      .Set("Round", 4);  // a name set again keeps its place
  controller->MinigameStageStarted("Cook", "Soup", &extras);
  // This event goes straight through the facade because the controller drops extras without a
  // value before they reach the pipeline. It is the way to show what the adapters do with a
  // parameter that has none.
  AnalyticsController::AnalyticsFacade().Report("Custom")->AddParam("Note", std::nullopt);
  Step();

  // Five of the ten names survive. Round comes first with 4, its second value, because setting it
  // again changed the value and not the place.
  EXPECT_THAT(*captured,
              ElementsAre("MinigameStageStarted{Id=s:Cook,Stage=s:Soup,Round=i:4,Word=s:мама,"
                          "Score=f:0.500000,Price=d:1.25,Hint=b:true}",
                          "Custom{Note=null}"))
      << "64-bit values, doubles, other kinds and extras without a value are left out";
  // The SDK gets the same names in the same order. Round and Score are widened, while Price and
  // Hint, which it has no kind for, become the unknown text instead of disappearing.
  EXPECT_THAT(SdkLines(),
              ElementsAre("MinigameStageStarted{Id=s:Cook,Stage=s:Soup,Round=l:4,Word=s:мама,"
                          "Score=d:0.500000,Price=s:Unknown value param,"
                          "Hint=s:Unknown value param}",
                          "Custom{Note=s:Unknown value param}"));
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(AnalyticsControllerTest, AnExtraNamedIdOrStageIsLoggedAndLeftOutAndTheEventStillGoes) {
  controller->Initialize();
  StageParameters extras;
  // The refused names alternate with good ones, so the test fails if the loop stops at the first
  // refusal: Round comes after Id, and Won after Stage.
  extras.Set("Id", "other").Set("Round", 2).Set("Stage", "again").Set("Won", true);
  controller->MinigameStageFinished("Cook", "Soup", &extras);
  Step();
  EXPECT_THAT(*captured,
              ElementsAre("MinigameStageFinished{Id=s:Cook,Stage=s:Soup,Round=i:2,Won=b:true}"));
  EXPECT_TRUE(
      logs().Contains(engine::LogLevel::Error,
                      "AnalyticsController: MinigameStageFinished left out the extra 'Id'"));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "left out the extra 'Stage'"));
  // Exactly one error for each refused extra, and none for the two that were accepted.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 2u);
}

TEST_F(AnalyticsControllerTest, WhenThePipelineCannotTakeAnEventItIsLoggedAndTheCallerGoesOn) {
  controller->Initialize();
  // Destroying the pipeline's scene object after Initialize makes later reports fail inside the
  // facade, which is the case Report has to catch.
  engine::DestroyNow(FindObject(Zarn::Analytics::ZarnAnalytics::sceneObjectName));
  StageParameters extras;
  extras.Set("Round", 1);
  EXPECT_NO_THROW(controller->MinigameStarted("LetterFind"));
  // The extras are passed to show that they are not touched when there is no event: ReportStage
  // returns on null before it adds the stage or reads them.
  EXPECT_NO_THROW(controller->MinigameStageStarted("LetterFind", "Round1", &extras));
  EXPECT_NO_THROW(controller->FifthCollectibleReceived());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "AnalyticsController: MinigameStarted was not reported"));
  EXPECT_TRUE(
      logs().Contains(engine::LogLevel::Error, "FifthCollectibleReceived was not reported"));
  // Three calls, three errors. The stage event also logs only once, since the null from Report
  // ends the work on its id, stage and extras.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 3u);
}

TEST_F(AnalyticsControllerTest, InitializeStartsThePipelineAndLogsTheSdkDependencyCheck) {
  EXPECT_FALSE(Zarn::Analytics::ZarnAnalytics::isInitialized());
  controller->Initialize();
  EXPECT_TRUE(Zarn::Analytics::ZarnAnalytics::isInitialized());
  // No Step comes before this: in the fixture's default worker mode the check and its continuation
  // have already run when Initialize returns.
  EXPECT_TRUE(LoggedInfo("[AnalyticsController] The analytics SDK is ready to use"));

  // The status is changed before the second call because each Initialize asks the SDK again; the
  // first answer is not kept.
  AppAnalyticsSdkControls::SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
  controller->Initialize();  // again: the pipeline stays as it is, the check runs again
  EXPECT_TRUE(
      LoggedInfo("[AnalyticsController] Could not resolve all of the analytics SDK's "
                 "dependencies: UnavailableUpdateRequired"));
  // Reported after the failed check, so its arrival shows that the controller does not hold events
  // back on the SDK's status.
  controller->MinigameStarted("LetterFind");
  Step();
  EXPECT_THAT(*captured, ElementsAre("MinigameStarted{Id=s:LetterFind}"))
      << "events go to the pipeline whatever the check said";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// The check completes on a worker thread and its continuation runs there (or inline, when the
// worker finished first): the line it logs is decided and written on that thread, reading nothing
// of the engine. Built under ThreadSanitizer too.
TEST_F(AnalyticsControllerTest, TheDependencyCheckLogsFromItsWorkerWithoutTouchingTheEngine) {
  // Set before Initialize, so that the checks it starts run on real worker threads.
  engine::Workers::SetMode(engine::WorkerMode::Threaded);
  // Atomic because the sink may be called on the worker that logs while this thread goes on
  // stepping.
  std::atomic<int> lines = 0;
  // The sink refers to the local counter, so it has to be removed before the test returns. It
  // counts only lines with the controller's prefix.
  const engine::Log::SinkId sink = engine::Log::AddSink([&lines](const engine::LogRecord& record) {
    if (record.message.starts_with("[AnalyticsController]")) ++lines;
  });
  for (const DependencyStatus status :
       {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    AppAnalyticsSdkControls::SetDependencyStatus(status);
    // Clears the previous round's line, so the wait below can be satisfied only by what this round
    // logs. The sink's own count is not affected.
    logs().Clear();
    controller->Initialize();
    const std::string expected = status == DependencyStatus::Available
                                     ? "The analytics SDK is ready to use"
                                     : "dependencies: UnavailableMissing";
    // The worker finishes at a moment of its own, so the test waits in real time for the line
    // instead of for a fixed number of frames.
    EXPECT_TRUE(StepUntilRealtime([&] { return LoggedInfo(expected); })) << expected;
  }
  engine::Log::RemoveSink(sink);
  // One line for each of the two statuses in the loop; a continuation that ran twice would raise
  // the count.
  EXPECT_EQ(lines, 2) << "one line a check, written once";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(AnalyticsControllerTest, TheSdkAdapterKnowsNoUserAndAnswersAFrameLater) {
  // The adapter is used directly, without Initialize: the user id request depends on the timeline
  // and not on the pipeline.
  Analytics::Sdk::SdkAnalyticsAdapter adapter;
  // The pipeline may meet the name through either object, so the adapter and its configuration
  // have to agree; both read kName.
  EXPECT_EQ(adapter.Name(), sdk.Name());
  engine::Task<std::string> id = adapter.RequestUserId();
  EXPECT_FALSE(id.IsCompleted()) << "not inside the call";
  // An assertion that ends the test, because the next line reads the result and that makes sense
  // only for a completed task.
  ASSERT_TRUE(StepUntil([&] { return id.IsCompleted(); }, 2));
  EXPECT_EQ(id.Result(), "");
}

}  // namespace
}  // namespace TuffinWickley::Controllers
