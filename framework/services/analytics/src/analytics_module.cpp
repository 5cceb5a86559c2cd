#include "framework/services/analytics/analytics_module.h"

#include "analytics_state.h"
#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"

namespace Zarn::Analytics {

void AnalyticsModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::AnalyticsState>();
}

namespace detail {

AnalyticsState& AnalyticsStateOf() {
  return engine::EngineContext::Required().Get<AnalyticsState>();
}

}  // namespace detail
}  // namespace Zarn::Analytics
