#pragma once

// The game's own analytics adapter, which hands every event of the pipeline to the mobile
// analytics SDK, and the configuration asset through which the pipeline's configuration lists
// it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/task.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/analytics_parameters.h"
#include "framework/services/analytics/events_adapter.h"
#include "framework/services/analytics/sdk/app_analytics_sdk.h"

namespace TuffinWickley::Analytics::Sdk {

class SdkAnalyticsAdapter final : public Zarn::Analytics::IEventsAdapter {
 public:
  // The SDK's name, the adapter's and its configuration's.
  static constexpr std::string_view kName = "AppAnalyticsSdk";
  // What the SDK gets for a value it has no parameter kind for.
  static constexpr std::string_view kUnknownValue = "Unknown value param";

  std::string Name() const override { return std::string(kName); }
  // Logs the event with the SDK under its name, each parameter converted in its order.
  void ReportEvent(std::string_view eventName,
                   const Zarn::Analytics::AnalyticsParameters& parameters) override;
  // The SDK knows no user: the empty text, one frame later on the global timeline.
  engine::Task<std::string> RequestUserId() override;

  // Text stays text; 32-bit integers become 64-bit ones and floats doubles; no value, a bool, a
  // decimal or anything else becomes the text "Unknown value param".
  static std::vector<Zarn::Analytics::Sdk::AppAnalyticsParameter> ConvertParameters(
      const Zarn::Analytics::AnalyticsParameters& parameters);
};

class SdkAnalyticsAdapterConfig final : public Zarn::Analytics::AnalyticEventsAdapterConfig {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Analytics.Sdk.SdkAnalyticsAdapterConfig";
  static void Describe(engine::TypeBuilder<SdkAnalyticsAdapterConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  SdkAnalyticsAdapterConfig() : AnalyticEventsAdapterConfig("SdkAnalyticsAdapterConfig") {}

  std::string Name() const override { return std::string(SdkAnalyticsAdapter::kName); }
  // A new adapter.
  std::shared_ptr<Zarn::Analytics::IEventsAdapter> CreateInstance() override;
  // The SDK has no objects of its own in the scene.
  void InstantiateTemplates(engine::Transform& /*parent*/) override {}
};

}  // namespace TuffinWickley::Analytics::Sdk
