/*
 * Adds two types to the registry it is given, one Register call each, and keeps no reference to it
 * afterwards.
 */
#include "shell/analytics/analytics_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/analytics/sdk_analytics_adapter.h"

namespace TuffinWickley::Controllers {

void RegisterShellAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.Register<AnalyticsController>();
  registry.Register<Analytics::Sdk::SdkAnalyticsAdapterConfig>();
}

}  // namespace TuffinWickley::Controllers
