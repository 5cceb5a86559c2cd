#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/events_adapter.h"
#include "framework/services/analytics/events_invoker.h"

namespace Zarn::Analytics {

// The pipeline's configuration asset: the adapter configurations in delivery order. The list may
// be empty or absent; one read from content always has it.
class ZarnAnalyticsConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Analytics.ZarnAnalyticsConfig";
  static void Describe(engine::TypeBuilder<ZarnAnalyticsConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  static constexpr std::string_view defaultConfigPath = "Zarn.Analytics/ZarnAnalyticsConfig";

  using AdapterConfigs = std::vector<engine::Ref<AnalyticEventsAdapterConfig>>;
  // Finds the configuration asset stored at a resource path; a missing ref when there is none.
  using ResourceLoader = std::function<engine::Ref<ZarnAnalyticsConfig>(std::string_view path)>;

  explicit ZarnAnalyticsConfig(std::string name = "ZarnAnalyticsConfig")
      : engine::Object(std::move(name)) {}

  void SetEventAdapterConfigs(std::optional<AdapterConfigs> configs) {
    _hasEventAdapterConfigs = configs.has_value();
    _eventAdapterConfigs = configs ? std::move(*configs) : AdapterConfigs();
  }

  // The asset at defaultConfigPath, through the resource loader; missing when there is no
  // loader or no asset.
  static engine::Ref<ZarnAnalyticsConfig> LoadDefault();
  // Each engine starts with a loader that reads the content folder's resources
  // (resources/Zarn.Analytics/ZarnAnalyticsConfig.asset.json), quietly missing when the folder
  // has none; tests put their own.
  static void SetResourceLoader(ResourceLoader loader);

  // One new adapter per listed configuration, in list order. Without a list, logs
  // "No event adapters in analytics config" and gives none.
  std::vector<std::shared_ptr<IEventsAdapter>> GetEventAdapters() const;
  // The invokers tried before the default one, in order: the ad-revenue invoker.
  std::vector<std::unique_ptr<Internal::IEventsInvoker>> CreateSpecialEventsInvokers() const;
  // Each listed configuration's template objects under `parent`, in list order.
  void InstantiateTemplates(engine::Transform& parent) const;

 private:
  static std::unique_ptr<Internal::IEventsInvoker> CreateAdRevenueEventsInvoker();
  // Content gives the list, empty when it names no adapter.
  void MarkListRead() { _hasEventAdapterConfigs = true; }

  AdapterConfigs _eventAdapterConfigs;
  bool _hasEventAdapterConfigs = false;
};

}  // namespace Zarn::Analytics
