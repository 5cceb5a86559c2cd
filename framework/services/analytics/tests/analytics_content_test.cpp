// The pipeline's default configuration as the content folder gives it: a resource listing
// adapter configurations by address.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/content_folder.h"
#include "framework/services/analytics/zarn_analytics.h"
#include "framework/testing/framework_test_engine.h"
#include "recording_adapter.h"

namespace Zarn::Analytics::testing {
namespace {

using ::testing::ElementsAre;

// An adapter configuration content can give: its adapters write into the configuration's own
// journal.
class ContentAdapterConfig final : public AnalyticEventsAdapterConfig {
 public:
  // Content refers to the type by this name, so the type entry in the test's JSON has to match it
  // exactly.
  static constexpr std::string_view kTypeName = "Test.ContentAdapterConfig";
  static void Describe(engine::TypeBuilder<ContentAdapterConfig>& b) {
    b.field("_adapterName", &ContentAdapterConfig::_adapterName);
  }
  std::string_view typeName() const override { return kTypeName; }

  ContentAdapterConfig() : AnalyticEventsAdapterConfig("ContentAdapterConfig") {}

  std::string Name() const override { return _adapterName; }
  // Adapters share the journal of their configuration, so a test that gets hold of the
  // configuration can read what its adapters received.
  std::shared_ptr<IEventsAdapter> CreateInstance() override {
    return std::make_shared<RecordingAdapter>(_adapterName, journal);
  }
  void InstantiateTemplates(engine::Transform&) override {}

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

 private:
  std::string _adapterName;
};

class AnalyticsContentTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  void SetUp() override {
    FrameworkTestEngine::SetUp();
    // Has to happen before a test opens content that names this type, and it runs again when a
    // test calls SetUp by hand for a second run.
    engine::ProgramTypes::Registry().Register<ContentAdapterConfig>();
  }

  engine::testing::ContentFolder content;
};

TEST_F(AnalyticsContentTest, TheDefaultConfigurationIsTheContentsResourceWithItsListedAdapters) {
  // Two pieces joined by an address: the asset is entered as analytics/recording, and the default
  // configuration lists that same address. The resource lies under resources/ at the path that
  // LoadDefault asks for.
  content
      .Entry("analytics/recording", "analytics/Recording.asset.json", "Config",
             R"({"type": "Test.ContentAdapterConfig", "fields": {"_adapterName": "A"}})")
      .File("resources/Zarn.Analytics/ZarnAnalyticsConfig.asset.json",
            R"({"type": "Zarn.Analytics.ZarnAnalyticsConfig",
                "fields": {"_eventAdapterConfigs": [{"$asset": "analytics/recording"}]}})");
  // The folder must be open before Init, because making the facade loads the default configuration
  // straight away.
  ASSERT_TRUE(content.Open());
  ZarnAnalytics::Init();
  ZarnAnalytics::facade().Report("MinigameStarted")->AddParam("Id", "letters");
  Step();

  // Loads the same address again to get at the journal. This works because the load gives the very
  // configuration object whose adapter received the event, not a second copy with an empty
  // journal.
  auto listed = engine::Assets::LoadAssetAsync<ContentAdapterConfig>("analytics/recording");
  Step();
  ASSERT_TRUE(listed.Result());
  EXPECT_THAT(*listed.Result()->journal, ElementsAre("A:event MinigameStarted{Id=s:letters}"));
  // Comes after the last use of the loaded configuration, since the handle is what this test holds
  // it by.
  engine::Assets::Release(listed);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(AnalyticsContentTest, AnEmptyListIsAListAndAFolderWithoutTheResourceHasNoConfiguration) {
  // The resource exists but leaves its fields empty. The list still counts as given after reading,
  // so GetEventAdapters takes the path without the log entry.
  content.File("resources/Zarn.Analytics/ZarnAnalyticsConfig.asset.json",
               R"({"type": "Zarn.Analytics.ZarnAnalyticsConfig", "fields": {}})");
  ASSERT_TRUE(content.Open());
  ZarnAnalytics::Init();
  ZarnAnalytics::facade().Report("MinigameStarted");
  Step();
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Info, "No event adapters"))
      << "content always gives the list, empty here";

  // A second run inside the same test: the facade made above would otherwise stay in use, and the
  // default configuration would not be looked up again.
  TearDown();
  SetUp();
  engine::testing::ContentFolder empty;
  ASSERT_TRUE(empty.Open());
  ZarnAnalytics::Init();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "No default analytics config"));
  // The single error is the one Init writes, so the failed load added none of its own.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u) << "a missing resource is no error itself";
}

}  // namespace
}  // namespace Zarn::Analytics::testing
