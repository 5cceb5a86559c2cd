/*
 * Gives access to one analytics facade, made on first use as a component of a persistent scene
 * object and remembered in the shared analytics state. Making it also loads and applies the
 * default configuration, and both Init overloads go through that same step. A configuration passed
 * to Init therefore counts only if no default was found.
 */
#include "framework/services/analytics/zarn_analytics.h"

#include "analytics_state.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace Zarn::Analytics {

Internal::AnalyticsFacade& ZarnAnalytics::FacadeConstructor() {
  engine::SceneObject& object = engine::SceneObject::Create(std::string(sceneObjectName));
  engine::World::MarkPersistent(object);
  auto& created = object.AddComponent<Internal::AnalyticsFacade>();
  created.config = ZarnAnalyticsConfig::LoadDefault();
  created.ApplyConfig();
  return created;
}

Internal::AnalyticsFacade& ZarnAnalytics::Facade() {
  detail::AnalyticsState& state = detail::AnalyticsStateOf();
  if (!state.facadeCreated) {
    state.facade = &FacadeConstructor();
    // Set only after FacadeConstructor has returned, so isInitialized stays false if making the
    // facade throws.
    state.facadeCreated = true;
  }
  // Throws MissingReferenceError should anything have destroyed the object after all.
  return *state.facade;
}

IAnalyticsFacade& ZarnAnalytics::facade() { return Facade(); }

void ZarnAnalytics::Init() {
  Internal::AnalyticsFacade& current = Facade();
  if (!current.config) {
    engine::Log::Error("No default analytics config");
  }
}

void ZarnAnalytics::Init(engine::Ref<ZarnAnalyticsConfig> config) {
  Internal::AnalyticsFacade& current = Facade();
  if (current.config) {
    engine::Log::Error("Multiple analytics config");
    return;
  }
  current.config = std::move(config);
  current.ApplyConfig();
}

bool ZarnAnalytics::isInitialized() { return detail::AnalyticsStateOf().facadeCreated; }

}  // namespace Zarn::Analytics
