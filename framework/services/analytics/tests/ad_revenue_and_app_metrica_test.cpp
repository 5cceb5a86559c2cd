/*
 * Checks how ad-revenue events are routed, what the AppMetrica adapter passes to the SDK, and how
 * user ids are collected. Events are reported through the facade, Step() delivers them, and the
 * journal or the SDK's recorded calls show what arrived. Adapters exist only once the facade has
 * been made, so configurations are added first, and a test that changes a made adapter calls Init
 * before it does so.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "framework/services/analytics/ad_revenue_facade_extension.h"
#include "framework/services/analytics/app_metrica_event_adapter_config.h"

namespace Zarn::Analytics::testing {
namespace {

using ::testing::ElementsAre;
using namespace Zarn::Analytics::YandexAppMetrica;
namespace AdRevenueReports = AdRevenue::AdRevenueAnalyticsFacadeExtension;

class AdRevenueRouteTest : public AnalyticsTest {};

TEST_F(AdRevenueRouteTest, AnAcceptedAdRevenueEventReachesOnlyTheAdaptersThatTakeAdRevenue) {
  AddAdapter("Plain");
  AddAdapter("Revenue", /*takesAdRevenue=*/true);
  AdRevenueReports::ReportAdRevenue(Facade(), Decimal::Parse("0.0125"), "EUR", "unit-1", "net-1",
                                    "place-1", "exact");
  Step();
  // ElementsAre matches the whole journal, so this one entry also shows that Plain got nothing and
  // that Revenue did not get the event a second time in ordinary form.
  EXPECT_THAT(*journal, ElementsAre("Revenue:revenue 0.0125 EUR net-1 unit-1"))
      << "no ReportEvent call for either adapter";
}

TEST_F(AdRevenueRouteTest, AnAdRevenueEventThatIsNotAcceptedIsAnOrdinaryEvent) {
  AddAdapter("Plain");
  AddAdapter("Revenue", /*takesAdRevenue=*/true);
  // Each case breaks one condition of an ad-revenue event. The event must then reach both adapters
  // in ordinary form, even the one that takes ad revenue.
  struct Case {
    const char* name;
    std::function<void(IAnalyticsFacade&)> report;
    const char* delivered;
  };
  const Case cases[] = {
      {"without currency",
       [](IAnalyticsFacade& f) { f.Report("AdRevenue")->AddParam("Revenue", Decimal(1)); },
       "event AdRevenue{Revenue=d:1}"},
      {"null currency",
       [](IAnalyticsFacade& f) { AdRevenueReports::ReportAdRevenue(f, Decimal(1), std::nullopt); },
       "event AdRevenue{Revenue=d:1,IsoCurrencyCode=null}"},
      {"revenue as a float",
       [](IAnalyticsFacade& f) {
         // The currency is valid here; only the kind of the revenue is wrong, since a float does
         // not count as a Decimal.
         f.Report("AdRevenue")->AddParam("Revenue", 1.0f).AddParam("IsoCurrencyCode", "USD");
       },
       "event AdRevenue{Revenue=f:1.000000,IsoCurrencyCode=s:USD}"},
      {"another name (ordinal)",
       [](IAnalyticsFacade& f) {
         // Differs from the accepted name only in the case of its first letter, so the comparison
         // must be case-sensitive.
         f.Report("adRevenue")->AddParam("Revenue", Decimal(1)).AddParam("IsoCurrencyCode", "USD");
       },
       "event adRevenue{Revenue=d:1,IsoCurrencyCode=s:USD}"},
  };
  for (const Case& c : cases) {
    // The adapters and their journal serve all cases, so entries of the previous case have to go
    // before the next exact match.
    journal->clear();
    c.report(Facade());
    Step();
    EXPECT_THAT(*journal, ElementsAre(std::string("Plain:") + c.delivered,
                                      std::string("Revenue:") + c.delivered))
        << c.name;
  }
}

class AppMetricaTest : public AnalyticsTest {
 protected:
  // Ownership moves into AddAdapterConfig; the returned reference lets a test go on with the
  // setup, for example with SetTemplate.
  AppMetricaEventAdapterConfig& UseAppMetrica(
      std::vector<std::shared_ptr<AppMetricaConfig>> entries) {
    auto owned = std::make_unique<AppMetricaEventAdapterConfig>();
    owned->SetConfigs(std::move(entries));
    return AddAdapterConfig(std::move(owned));
  }
  using Recorded = Zarn::testing::EventsSdkControls;
};

TEST_F(AppMetricaTest, AdRevenueReachesTheSdkWhenTheEntrySendsAdRevenue) {
  for (const bool send : {true, false}) {
    TearDown();  // a fresh run for each setting
    // Emptied by hand between the two runs, so the second pass does not start with the AppMetrica
    // entry of the first.
    adapterConfigs.clear();
    SetUp();
    // The lambda reads config when the facade asks for it, not here, so it hands out whatever the
    // fixture holds at that moment.
    ZarnAnalyticsConfig::SetResourceLoader(
        [this](std::string_view) { return engine::Ref<ZarnAnalyticsConfig>(config.get()); });
    // Events and revenue stay switched on in both passes; only the last flag, for ad revenue,
    // changes.
    UseAppMetrica(
        {std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Android, true, true, send)});

    AdRevenueReports::ReportAdRevenue(Facade(), Decimal::Parse("2.50"), "RUB", "unit", "network",
                                      "placement", "estimated");
    Step();
    // Checked for both settings: with ad revenue switched off the event is dropped, and it does
    // not fall back to the ordinary events that this entry does send.
    EXPECT_TRUE(Recorded::events().empty()) << "an accepted ad-revenue event is no ordinary event";
    if (!send) {
      EXPECT_TRUE(Recorded::adRevenues().empty());
      continue;
    }
    ASSERT_EQ(Recorded::adRevenues().size(), 1u);
    const ::Zarn::Analytics::Sdk::EventsSdkAdRevenue& r = Recorded::adRevenues()[0];
    // The amount travels as text with its scale intact, so the trailing zero of 2.50 survives.
    EXPECT_EQ(r.revenue.text, "2.50");
    EXPECT_EQ(r.currency, "RUB");
    EXPECT_EQ(r.adNetwork, "network");
    EXPECT_EQ(r.adUnitId, "unit");
    EXPECT_EQ(r.adPlacementId, "placement");
    EXPECT_EQ(r.precision, "estimated");
  }
}

TEST_F(AppMetricaTest, EventsPassToTheSdkUnchangedWhenTheAndroidEntrySendsThem) {
  // The iOS entry comes first and has events switched off, so the event can arrive only if the
  // Android entry is chosen. That entry has both revenue flags off, which shows that the events
  // flag alone is enough.
  UseAppMetrica(
      {std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Ios, false, true, true),
       std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Android, true, false, false)});
  Facade()
      .Report("MinigameStageStarted")
      ->AddParam("Id", "m")
      .AddParam("Round", 2)
      .AddParam("Speed", 0.5f)
      .AddParam("Price", Decimal::Parse("9.90"))
      .AddParam("Hint", false)
      .AddParam("Extra", nullptr);
  Step();
  ASSERT_EQ(Recorded::events().size(), 1u);
  EXPECT_EQ(Recorded::events()[0].name, "MinigameStageStarted");
  // Most values keep their kind, but a Decimal arrives as DecimalText with its digits unchanged,
  // and a null becomes std::monostate.
  const ::Zarn::Analytics::Sdk::EventsSdkParameters expected = {
      {"Id", std::string("m")}, {"Round", 2},
      {"Speed", 0.5f},          {"Price", ::Zarn::Analytics::Sdk::DecimalText{"9.90"}},
      {"Hint", false},          {"Extra", std::monostate{}}};
  EXPECT_EQ(Recorded::events()[0].parameters, expected);
}

TEST_F(AppMetricaTest, PlatformEntriesAndTheDefaultEntry) {
  // The three flags are events, revenue and ad revenue, in that order. The entries are told apart
  // below by address, so equal flags would not hide a wrong choice.
  auto ios = std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Ios, false, false, false);
  auto android = std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Android, false, true, true);
  auto secondAndroid =
      std::make_shared<AppMetricaConfig>(AppMetricaPlatform::Android, true, true, true);

  AppMetricaEventAdapterConfig onlyIos;
  onlyIos.SetConfigs({ios});
  // CreateInstance looks for an Android entry here; the list has only an iOS one, so the adapter
  // must fall back to the default entry, which has every kind of sending switched on.
  auto adapter = std::dynamic_pointer_cast<AppMetricaAdapter>(onlyIos.CreateInstance());
  ASSERT_TRUE(adapter);
  EXPECT_EQ(&adapter->config(), onlyIos.defaultConfigs().get())
      << "no Android entry: the default one, shared";
  EXPECT_EQ(adapter->config().Platform(), AppMetricaPlatform::None);
  EXPECT_TRUE(adapter->config().SendEvents() && adapter->config().SendRevenue() &&
              adapter->config().SendAdRevenue());
  EXPECT_EQ(adapter->Name(), "AppMetrica");
  EXPECT_EQ(onlyIos.Name(), "AppMetrica");

  AppMetricaEventAdapterConfig both;
  both.SetConfigs({ios, android, secondAndroid});
  // Both the second and the third entry fit Android, and the expected one is the entry listed
  // earlier.
  EXPECT_EQ(&both.CreatePlatformInstance(AppMetricaPlatform::Android)->config(), android.get())
      << "the first match";
  EXPECT_EQ(&both.CreatePlatformInstance(AppMetricaPlatform::Ios)->config(), ios.get());

  // An entry that does not send events keeps the SDK quiet.
  UseAppMetrica({android});
  // The configurations above were never added to the fixture, so this first use of the facade sees
  // only the Android entry with events switched off.
  Facade().Report("MinigameStarted");
  Step();
  EXPECT_TRUE(Recorded::events().empty());
}

TEST_F(AppMetricaTest, TheTemplateIsCopiedUnderTheFacade) {
  engine::SceneObject& sdkTemplate = engine::SceneObject::Create("AppMetricaSdk");
  sdkTemplate.SetActive(false);
  // The template has to be in place before Init, because making the facade is what copies it.
  UseAppMetrica({}).SetTemplate(&sdkTemplate);
  ZarnAnalytics::Init();
  auto& facadeObject = static_cast<Internal::AnalyticsFacade&>(Facade());
  ASSERT_EQ(facadeObject.transform().childCount(), 1u);
  EXPECT_EQ(facadeObject.transform().GetChild(0).sceneObject().name(), "AppMetricaSdk");
}

class UserIdTest : public AnalyticsTest {};

TEST_F(UserIdTest, EveryAdapterIsAskedInOrderAndAnsweredByName) {
  AddAdapter("A");
  AddAdapter("B");
  ZarnAnalytics::Init();
  // The list named made is filled when Init creates the adapters; before that, at(0) would throw.
  dynamic_cast<RecordingAdapterConfig&>(*adapterConfigs[0]).made.at(0)->userId = "id-a";
  dynamic_cast<RecordingAdapterConfig&>(*adapterConfigs[1]).made.at(0)->userId = "id-b";

  engine::Task<std::string> b = Facade().RequestUserIdByAdapter("B");
  ASSERT_TRUE(b.IsCompletedSuccessfully());
  EXPECT_EQ(b.Result(), "id-b");
  // Only B's id was wanted, yet A was asked too: the request collects the ids of all adapters and
  // picks the name afterwards.
  EXPECT_THAT(*journal, ElementsAre("A:userId", "B:userId"));

  engine::Task<std::string> missing = Facade().RequestUserIdByAdapter("Firebase");
  ASSERT_TRUE(missing.IsCompletedSuccessfully());
  // An unknown name is no failure of the task: it completes with an empty string, and the error
  // shows up in the log.
  EXPECT_EQ(missing.Result(), "");
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "Cant find user id for adapter Firebase"));
}

TEST_F(UserIdTest, AFailingOrDuplicateAdapterIsLoggedAndLeftOut) {
  AddAdapter("A");
  AddAdapter("B");
  AddAdapter("A");
  ZarnAnalytics::Init();
  // Looks adapters up by position, because two of them share the name A.
  auto made = [this](std::size_t i) {
    return dynamic_cast<RecordingAdapterConfig&>(*adapterConfigs[i]).made.at(0);
  };
  made(0)->userId = "id-a";
  made(1)->userIdFailure = "B has no id yet";
  made(2)->userId = "id-a2";

  engine::Task<std::shared_ptr<IUserIdResponse>> request = Facade().RequestUserId();
  ASSERT_TRUE(request.IsCompletedSuccessfully());
  const IUserIdResponse& response = *request.Result();
  // The third adapter is still asked after B has failed, so one failure does not end the walk.
  EXPECT_THAT(*journal, ElementsAre("A:userId", "B:userId", "A:userId"));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "B has no id yet"));
  // The duplicate is noticed only when the second A's id is stored, which is why that adapter was
  // asked and its answer then discarded.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "An item with the same key has already been added. Key: A"));
  EXPECT_EQ(response.GetUserIdByAdapter("A"), "id-a") << "the first answer stays";
  EXPECT_EQ(response.GetUserIdByAdapter("B"), "");
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "Cant find user id for adapter B"));
}

TEST_F(AppMetricaTest, TheUserIdIsTheSdkDeviceIdentifierOrEmptyOnError) {
  UseAppMetrica({});
  Zarn::testing::EventsSdkControls::SetDeviceIdAnswer("device-42");
  engine::Task<std::string> id = Facade().RequestUserIdByAdapter("AppMetrica");
  // The SDK answers from a worker, so the task is not complete at once and the engine has to be
  // stepped until it is.
  ASSERT_TRUE(StepUntil([&] { return id.IsCompleted(); }, 5));
  EXPECT_EQ(id.Result(), "device-42");

  // The answer set above is not cleared, but RequestDeviceId looks at the error first, so the
  // error decides the second request.
  Zarn::testing::EventsSdkControls::SetDeviceIdError("no identifier");
  engine::Task<std::string> failed = Facade().RequestUserIdByAdapter("AppMetrica");
  ASSERT_TRUE(StepUntil([&] { return failed.IsCompleted(); }, 5));
  EXPECT_EQ(failed.Result(), "");
  // The empty id is stored under the adapter's name, so the lookup finds it and logs nothing; only
  // a name that was never stored is reported.
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, "Cant find user id"))
      << "an empty id is still an id";
  // Each request asks the SDK anew, as the first identifier is not cached.
  EXPECT_EQ(Recorded::deviceIdRequests(), 2);
}

}  // namespace
}  // namespace Zarn::Analytics::testing
