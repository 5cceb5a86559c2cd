#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "framework/services/analytics/analytics_facade.h"
#include "framework/services/analytics/sdk/app_analytics_sdk.h"
#include "framework/services/analytics/sdk/events_sdk.h"
#include "framework/services/analytics/zarn_analytics_config.h"

namespace Zarn::Analytics::detail {

// The analytics service's state in one engine.
struct AnalyticsState {
  engine::Ref<Internal::AnalyticsFacade> facade;
  bool facadeCreated = false;
  ZarnAnalyticsConfig::ResourceLoader configLoader;
  // The stand-ins of the SDKs the adapters report to, made on first use.
  std::unique_ptr<Sdk::EventsSdk> eventsSdk;
  std::unique_ptr<Sdk::AppAnalyticsSdk> appAnalyticsSdk;
};

// The current engine's analytics state (std::logic_error when the module is not installed).
AnalyticsState& AnalyticsStateOf();

}  // namespace Zarn::Analytics::detail
