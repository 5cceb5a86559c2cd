#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/analytics/zarn_analytics.h"
#include "framework/services/analytics/zarn_analytics_config.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "framework/testing/framework_test_engine.h"
#include "recording_adapter.h"

namespace Zarn::Analytics::testing {

// A fresh engine and a fresh pipeline per test. The default configuration found at the resource
// path is `config`, holding the adapter configurations the test adds, unless the test says
// there is none.
class AnalyticsTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  void SetUp() override {
    FrameworkTestEngine::SetUp();
    Zarn::testing::EventsSdkControls::SetDeviceIdAnswer("sdk-device-7");
    config = std::make_unique<ZarnAnalyticsConfig>();
    ZarnAnalyticsConfig::SetResourceLoader(
        [this](std::string_view path) -> engine::Ref<ZarnAnalyticsConfig> {
          requestedPaths.emplace_back(path);
          return hasDefaultConfig ? engine::Ref<ZarnAnalyticsConfig>(config.get()) : nullptr;
        });
  }
  RecordingAdapterConfig& AddAdapter(std::string name, bool takesAdRevenue = false) {
    return AddAdapterConfig(
        std::make_unique<RecordingAdapterConfig>(std::move(name), journal, takesAdRevenue));
  }

  // Takes an owned adapter configuration of another type into the list.
  template <class Config>
  Config& AddAdapterConfig(std::unique_ptr<Config> adapterConfig) {
    Config& added = *adapterConfig;
    adapterConfigs.push_back(std::move(adapterConfig));
    ZarnAnalyticsConfig::AdapterConfigs refs;
    for (const auto& owned : adapterConfigs) refs.emplace_back(owned.get());
    config->SetEventAdapterConfigs(std::move(refs));
    return added;
  }

  IAnalyticsFacade& Facade() { return ZarnAnalytics::facade(); }

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::vector<std::unique_ptr<AnalyticEventsAdapterConfig>> adapterConfigs;
  std::unique_ptr<ZarnAnalyticsConfig> config;
  bool hasDefaultConfig = true;
  std::vector<std::string> requestedPaths;
};

}  // namespace Zarn::Analytics::testing
