#include "framework/services/analytics/analytics_module.h"

#include "analytics_state.h"
#include "engine/assets/resources.h"
#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"

namespace Zarn::Analytics {

void AnalyticsModule::Install(engine::Engine& engine) {
  detail::AnalyticsState& state = engine.context().Emplace<detail::AnalyticsState>();
  // The default configuration is a resource of the content folder; a folder without one (or no
  // folder) leaves the pipeline without a configuration, which it reports itself.
  state.configLoader = [](std::string_view path) {
    return engine::Resources::Has(path) ? engine::Resources::Load<ZarnAnalyticsConfig>(path)
                                        : engine::Ref<ZarnAnalyticsConfig>();
  };
}

namespace detail {

AnalyticsState& AnalyticsStateOf() {
  return engine::EngineContext::Required().Get<AnalyticsState>();
}

}  // namespace detail
}  // namespace Zarn::Analytics
