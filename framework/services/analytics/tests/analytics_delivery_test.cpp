/*
 * Follows events from Report through the queue to the adapters, including failing adapters,
 * missing configurations and a scene change. Report only queues; Step() runs the update that
 * empties the queue, and the journal shared by the recording adapters then shows order and
 * content. The first use of the facade fixes its configuration, so adapters and loader settings
 * come before it. Two further suites check the typed parameters of an event and the Decimal type
 * without the facade.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "engine/core/world.h"
#include "framework/services/analytics/analytics_facade.h"
#include "framework/services/analytics/duplicate_key_error.h"

namespace Zarn::Analytics::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnalyticsDeliveryTest : public AnalyticsTest {};

TEST_F(AnalyticsDeliveryTest, EventsWaitForTheNextUpdateThenReachEveryAdapterInOrder) {
  AddAdapter("A");
  AddAdapter("B");

  Facade().Report("MinigameStarted")->AddParam("Id", "letters").AddParam("Round", 3);
  Facade()
      .Report("MinigameStageStarted")
      ->AddParam("Id", std::string("letters"))
      .AddParam("Stage", "2")
      .AddParam("Speed", 1.5f)
      .AddParam("Price", Decimal::Parse("0.10"))
      .AddParam("Hint", true);
  Facade().Report("FifthCollectibleReceived");
  EXPECT_THAT(*journal, IsEmpty()) << "nothing goes out inside Report";

  Step();
  // The order runs event by event: both adapters get the first event before either gets the
  // second. Parameters appear in the order they were added, and the price keeps its trailing zero.
  EXPECT_THAT(
      *journal,
      ElementsAre(
          "A:event MinigameStarted{Id=s:letters,Round=i:3}",
          "B:event MinigameStarted{Id=s:letters,Round=i:3}",
          "A:event "
          "MinigameStageStarted{Id=s:letters,Stage=s:2,Speed=f:1.500000,Price=d:0.10,Hint=b:true}",
          "B:event "
          "MinigameStageStarted{Id=s:letters,Stage=s:2,Speed=f:1.500000,Price=d:0.10,Hint=b:true}",
          "A:event FifthCollectibleReceived{}", "B:event FifthCollectibleReceived{}"));

  journal->clear();
  Step();
  EXPECT_THAT(*journal, IsEmpty()) << "each event is delivered once";
}

TEST_F(AnalyticsDeliveryTest, AnEventReportedDuringDeliveryGoesOutInTheSameUpdate) {
  RecordingAdapterConfig& a = AddAdapter("A");
  Facade().Report("CollectibleReceived");
  // Set only after the first Report, because that call makes the facade and with it the adapter in
  // made.
  a.made.at(0)->onReport = [this](std::string_view name) {
    if (name == "CollectibleReceived") Facade().Report("FifthCollectibleReceived");
  };

  // One update has to deliver both events, so it must go on until the queue is empty and not stop
  // at the events that were waiting when it began.
  Step();
  EXPECT_THAT(*journal,
              ElementsAre("A:event CollectibleReceived{}", "A:event FifthCollectibleReceived{}"));
}

TEST_F(AnalyticsDeliveryTest, AThrowingAdapterIsLoggedAndTheNextOneStillGetsTheEvent) {
  AddAdapter("A");
  AddAdapter("B");
  AddAdapter("C");
  ZarnAnalytics::Init();
  auto& facadeObject = static_cast<Internal::AnalyticsFacade&>(Facade());
  ASSERT_TRUE(facadeObject.config);
  dynamic_cast<RecordingAdapterConfig&>(*adapterConfigs[1]).made.at(0)->throwOnReport = true;

  Facade().Report("MinigameFinished")->AddParam("Id", "m1");
  Facade().Report("MinigamesBlockFinished");
  Step();

  // B appears for both events because the recording adapter notes the event before it throws. C's
  // entries show that delivery went on after the failure.
  EXPECT_THAT(*journal,
              ElementsAre("A:event MinigameFinished{Id=s:m1}", "B:event MinigameFinished{Id=s:m1}",
                          "C:event MinigameFinished{Id=s:m1}", "A:event MinigamesBlockFinished{}",
                          "B:event MinigamesBlockFinished{}", "C:event MinigamesBlockFinished{}"));
  // One entry for each of the two events: B fails each time and is not taken out after its first
  // failure.
  EXPECT_EQ(logs().Count(engine::LogLevel::Exception), 2u);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Exception, "B back end is down"));
}

TEST_F(AnalyticsDeliveryTest, ADuplicateParameterFailsAtTheCallerAndTheEventStillGoesOut) {
  AddAdapter("A");
  auto stage = Facade().Report("MinigameStageFinished");
  stage->AddParam("Id", "m1").AddParam("Stage", "s1");
  try {
    // The new value is an integer and the old one a string, so the clash depends on the key alone.
    stage->AddParam("Stage", 2);
    FAIL() << "a second \"Stage\" must fail";
  } catch (const DuplicateKeyError& error) {
    EXPECT_EQ(error.key(), "Stage");
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Stage"));
  }
  Step();
  // The event was already queued when the call failed, and it keeps the first value of Stage.
  EXPECT_THAT(*journal, ElementsAre("A:event MinigameStageFinished{Id=s:m1,Stage=s:s1}"));
}

TEST_F(AnalyticsDeliveryTest, WithoutAConfigurationEventsAreDroppedAndInitSaysSo) {
  // Has to be set before Init, since the default configuration is looked up when the facade is
  // made.
  hasDefaultConfig = false;
  ZarnAnalytics::Init();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "No default analytics config"));
  // The loader is asked exactly once, by the making of the facade.
  EXPECT_THAT(requestedPaths, ElementsAre("Zarn.Analytics/ZarnAnalyticsConfig"));

  auto& facadeObject = static_cast<Internal::AnalyticsFacade&>(Facade());
  Facade().Report("MinigameStarted");
  // The event is queued even though nobody can receive it; the next update empties the queue, so
  // events do not pile up without a configuration.
  EXPECT_EQ(facadeObject.queuedEventCount(), 1u);
  Step();
  EXPECT_EQ(facadeObject.queuedEventCount(), 0u);

  // The user-identifier request has no adapters to ask.
  engine::Task<std::string> id = Facade().RequestUserIdByAdapter("A");
  // With no adapters there is nothing to wait for, so the task is complete at once and its result
  // is the empty string of an unknown name.
  ASSERT_TRUE(id.IsCompletedSuccessfully());
  EXPECT_EQ(id.Result(), "");
}

// Here a configuration is found but no adapter is ever added, so its list was never given; the
// entry is therefore an Info and not the error for a missing configuration.
TEST_F(AnalyticsDeliveryTest, AConfigurationWithoutAdapterListDropsEventsAndLogsIt) {
  Facade().Report("MinigameStarted");
  Step();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "No event adapters in analytics config"));
  EXPECT_EQ(static_cast<Internal::AnalyticsFacade&>(Facade()).queuedEventCount(), 0u);
}

TEST_F(AnalyticsDeliveryTest, InitWithAConfigurationTakesEffectOnlyWhenThereIsNoDefault) {
  AddAdapter("A");
  ZarnAnalyticsConfig second;
  // Init makes the facade first, which loads the default configuration, so the second one arrives
  // too late and is refused.
  ZarnAnalytics::Init(&second);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "Multiple analytics config"));
  EXPECT_EQ(static_cast<Internal::AnalyticsFacade&>(Facade()).config.get(), config.get());

  // A fresh run whose default configuration is missing.
  TearDown();
  adapterConfigs.clear();
  SetUp();
  AddAdapter("A");
  hasDefaultConfig = false;
  // Set after SetUp, so that it replaces any loader put in place there; it returns an empty
  // reference, which leaves room for the configuration passed to Init.
  ZarnAnalyticsConfig::SetResourceLoader(
      [](std::string_view) { return engine::Ref<ZarnAnalyticsConfig>(); });
  // The first run logged the very message that must not appear in this one.
  logs().Clear();
  ZarnAnalytics::Init(config.get());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, "Multiple analytics config"));
  Facade().Report("MinigameStarted");
  Step();
  EXPECT_THAT(*journal, ElementsAre("A:event MinigameStarted{}"));
}

TEST_F(AnalyticsDeliveryTest, TheFacadeLivesOnAPersistentObjectWithTheAdaptersTemplates) {
  AddAdapter("A");
  AddAdapter("B");
  // Must come before any other use, since reaching for the facade would make it; isInitialized
  // only reads the flag.
  EXPECT_FALSE(ZarnAnalytics::isInitialized());
  ZarnAnalytics::Init();
  EXPECT_TRUE(ZarnAnalytics::isInitialized());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, "No default analytics config"));

  auto& facadeObject = static_cast<Internal::AnalyticsFacade&>(Facade());
  engine::SceneObject& object = facadeObject.sceneObject();
  EXPECT_EQ(object.name(), "ZarnAnalytics");
  // One copied template for each adapter, as children in the order of the adapter list.
  ASSERT_EQ(object.transform().childCount(), 2u);
  EXPECT_EQ(object.transform().GetChild(0).sceneObject().name(), "ATemplate");
  EXPECT_EQ(object.transform().GetChild(1).sceneObject().name(), "BTemplate");

  // Opening a single scene would take an ordinary object with it; the facade's object stays
  // because it was marked persistent when it was made.
  engine::World::OpenSingle("Menu");
  EXPECT_EQ(&ZarnAnalytics::facade(), &facadeObject) << "a scene load leaves the facade alone";
  Facade().Report("MinigameStarted");
  Step();
  EXPECT_THAT(*journal, ElementsAre("A:event MinigameStarted{}", "B:event MinigameStarted{}"));
}

TEST(AnalyticsEventTest, TypedLookupsAnswerOnlyForTheKindAdded) {
  Internal::AnalyticsEvent e("X");
  e.AddParam("F", 2.5f)
      .AddParam("I", 7)
      .AddParam("T", "text")
      .AddParam("N", nullptr)
      .AddParam("D", Decimal::Parse("1.25"))
      .AddParam("B", true);

  // A lookup of the wrong kind does not throw: numbers come back as zero and strings as
  // std::nullopt, so HasParam is needed to tell a stored zero from a missing value.
  EXPECT_EQ(e.GetParam<std::int32_t>("F"), 0) << "a float is not an integer";
  EXPECT_FALSE(e.HasParam<std::int32_t>("F"));
  EXPECT_TRUE(e.HasParam<float>("F"));
  EXPECT_EQ(e.GetParam<float>("F"), 2.5f);
  EXPECT_EQ(e.GetParam<std::string>("T"), "text");
  EXPECT_FALSE(e.HasParam<std::string>("N")) << "a null text is of no kind";
  EXPECT_EQ(e.GetParam<std::string>("N"), std::nullopt);
  EXPECT_EQ(e.GetParam<std::string>("absent"), std::nullopt);
  // Holds although the texts differ, because equality strips trailing zeros: 1.250 and 1.25 both
  // become mantissa 125 with scale 2.
  EXPECT_EQ(e.GetParam<Decimal>("D"), Decimal::Parse("1.250"));
  EXPECT_FALSE(e.GetParam<bool>("I"));

  EXPECT_EQ(e.RemoveParam<Decimal>("I"), Decimal(0)) << "another kind: nothing removed";
  // All six parameters are still there, the null one included: it has a key although it matches no
  // kind.
  EXPECT_EQ(e.parameters().size(), 6u);
  EXPECT_EQ(e.RemoveParam<std::int32_t>("I"), 7);
  EXPECT_EQ(e.parameters().size(), 5u);
  EXPECT_EQ(e.RemoveParam<std::string>("T"), "text");
  EXPECT_EQ(Describe(e.parameters()), "{F=f:2.500000,N=null,D=d:1.25,B=b:true}");
}

TEST(DecimalTest, ParsesWritesAndComparesByValue) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Text is normalised only in part: a leading plus goes, a missing zero before the point is added
  // and minus zero loses its sign, but trailing zeros stay. The last entry is the largest
  // mantissa, 2^96 - 1.
  const Case cases[] = {{"0", "0"},
                        {"12", "12"},
                        {"-0.50", "-0.50"},
                        {".5", "0.5"},
                        {"+3.000", "3.000"},
                        {"-0", "0"},
                        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
                        {"79228162514264337593543950335", "79228162514264337593543950335"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.written) << c.text;
  }
  EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.50"));
  EXPECT_EQ(Decimal::Parse("-0.0"), Decimal(0));
  // One pair differs only in its sign and the next only in its scale, since 15 and 1.5 share the
  // mantissa 15.
  EXPECT_FALSE(Decimal::Parse("-1.5") == Decimal::Parse("1.5"));
  EXPECT_FALSE(Decimal::Parse("15") == Decimal::Parse("1.5"));
  EXPECT_EQ(Decimal(-42).ToString(), "-42");
  // The one value whose magnitude does not fit a signed 64-bit integer: the constructor gets
  // 9223372036854775807 first and adds the last one unsigned.
  EXPECT_EQ(Decimal(INT64_MIN).ToString(), "-9223372036854775808");

  // The first three contain no digit and fail after the loop; the others fail at a character that
  // is neither a digit nor the first point.
  for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "1,5", " 1"}) {
    EXPECT_THROW(Decimal::Parse(bad), std::invalid_argument) << bad;
  }
  // One above the largest mantissa. The next text has a mantissa of just 1 and fails because it
  // has more decimals than kMaxScale allows.
  EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), std::overflow_error);
  EXPECT_THROW(Decimal::Parse("0.00000000000000000000000000001"), std::overflow_error);
}

}  // namespace
}  // namespace Zarn::Analytics::testing
