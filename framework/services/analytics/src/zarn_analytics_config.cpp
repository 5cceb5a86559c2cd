/*
 * Turns the configured list of adapter entries into live adapters and their templates, and
 * supplies the special event invokers. The default configuration comes from a replaceable loader
 * kept in the shared analytics state.
 */
#include "framework/services/analytics/zarn_analytics_config.h"

#include "analytics_state.h"
#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "framework/services/analytics/ad_revenue_event_invoker.h"
#include "framework/services/analytics/analytics_types.h"

namespace Zarn::Analytics {

namespace {

ZarnAnalyticsConfig::ResourceLoader& Loader() { return detail::AnalyticsStateOf().configLoader; }

}  // namespace

void ZarnAnalyticsConfig::Describe(engine::TypeBuilder<ZarnAnalyticsConfig>& b) {
  b.field("_eventAdapterConfigs", &ZarnAnalyticsConfig::_eventAdapterConfigs)
      .onAfterDeserialize(&ZarnAnalyticsConfig::MarkListRead);
}

void RegisterFrameworkServicesAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.Register<ZarnAnalyticsConfig>();
}

engine::Ref<ZarnAnalyticsConfig> ZarnAnalyticsConfig::LoadDefault() {
  const ResourceLoader& loader = Loader();
  // Without a loader the result is an empty reference, so callers have to test it before use, as
  // ZarnAnalytics::Init does.
  return loader ? loader(defaultConfigPath) : engine::Ref<ZarnAnalyticsConfig>();
}

void ZarnAnalyticsConfig::SetResourceLoader(ResourceLoader loader) { Loader() = std::move(loader); }

std::vector<std::shared_ptr<IEventsAdapter>> ZarnAnalyticsConfig::GetEventAdapters() const {
  std::vector<std::shared_ptr<IEventsAdapter>> adapters;
  // Tells a list that was never given from one that is merely empty: both yield no adapters, but
  // only the first is logged.
  if (!_hasEventAdapterConfigs) {
    engine::Log::Info("No event adapters in analytics config");
    return adapters;
  }
  for (const auto& adapterConfig : _eventAdapterConfigs) {
    // An entry whose asset is gone has nothing to make.
    if (AnalyticEventsAdapterConfig* live = adapterConfig.get()) {
      // Adapters keep the order of the list, which is also the order in which events reach them.
      adapters.push_back(live->CreateInstance());
    }
  }
  return adapters;
}

std::vector<std::unique_ptr<Internal::IEventsInvoker>>
ZarnAnalyticsConfig::CreateSpecialEventsInvokers() const {
  std::vector<std::unique_ptr<Internal::IEventsInvoker>> invokers;
  // Special invokers are asked before the default one, so ad-revenue events are picked out here
  // and the rest fall through to ordinary delivery.
  invokers.push_back(CreateAdRevenueEventsInvoker());
  return invokers;
}

void ZarnAnalyticsConfig::InstantiateTemplates(engine::Transform& parent) const {
  for (const auto& adapterConfig : _eventAdapterConfigs) {
    // Skips the same dead entries as GetEventAdapters, so templates and adapters come from the
    // same entries.
    if (AnalyticEventsAdapterConfig* live = adapterConfig.get()) {
      live->InstantiateTemplates(parent);
    }
  }
}

std::unique_ptr<Internal::IEventsInvoker> ZarnAnalyticsConfig::CreateAdRevenueEventsInvoker() {
  return std::make_unique<AdRevenue::AdRevenueEventInvoker>();
}

}  // namespace Zarn::Analytics
