#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "framework/services/analytics/analytics_facade.h"
#include "framework/services/analytics/analytics_facade_interface.h"
#include "framework/services/analytics/zarn_analytics_config.h"

namespace Zarn::Analytics {

// The engine's analytics service. The facade is made on first use, on a scene object that
// survives scene loads, with the default configuration applied. Main thread only; needs an
// engine with the analytics module installed.
class ZarnAnalytics {
 public:
  static constexpr std::string_view sceneObjectName = "ZarnAnalytics";

  // The facade, made on first access.
  static IAnalyticsFacade& facade();
  // Makes the persistent object and its facade and applies the default configuration.
  static Internal::AnalyticsFacade& FacadeConstructor();

  // Makes the facade if needed; logs the error "No default analytics config" when it has no
  // configuration. A facade that has one is left as it is: first access already applied it.
  static void Init();
  // Applies `config` when the facade has none yet; otherwise logs the error
  // "Multiple analytics config" and changes nothing.
  static void Init(engine::Ref<ZarnAnalyticsConfig> config);

  // True once the facade has been made.
  static bool isInitialized();

 private:
  static Internal::AnalyticsFacade& Facade();
};

}  // namespace Zarn::Analytics
