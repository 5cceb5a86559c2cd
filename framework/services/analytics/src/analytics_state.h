#pragma once

#include "engine/core/ref.h"
#include "framework/services/analytics/analytics_facade.h"
#include "framework/services/analytics/zarn_analytics_config.h"

namespace Zarn::Analytics::detail {

// The analytics service's state in one engine.
struct AnalyticsState {
  engine::Ref<Internal::AnalyticsFacade> facade;
  bool facadeCreated = false;
  ZarnAnalyticsConfig::ResourceLoader configLoader;
};

// The current engine's analytics state (std::logic_error when the module is not installed).
AnalyticsState& AnalyticsStateOf();

}  // namespace Zarn::Analytics::detail
