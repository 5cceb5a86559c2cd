#include "framework/services/analytics/zarn_analytics.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace Zarn::Analytics {

namespace {

struct FacadeSlot {
  engine::Ref<Internal::AnalyticsFacade> facade;
  bool created = false;
};

FacadeSlot& Slot() {
  static FacadeSlot slot;
  return slot;
}

}  // namespace

Internal::AnalyticsFacade& ZarnAnalytics::FacadeConstructor() {
  engine::SceneObject& object = engine::SceneObject::Create(std::string(sceneObjectName));
  engine::World::MarkPersistent(object);
  auto& created = object.AddComponent<Internal::AnalyticsFacade>();
  created.config = ZarnAnalyticsConfig::LoadDefault();
  created.ApplyConfig();
  return created;
}

Internal::AnalyticsFacade& ZarnAnalytics::Facade() {
  FacadeSlot& slot = Slot();
  if (!slot.created) {
    slot.facade = &FacadeConstructor();
    slot.created = true;
  }
  // Throws MissingReferenceError should anything have destroyed the object after all.
  return *slot.facade;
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

bool ZarnAnalytics::isInitialized() { return Slot().created; }

void ZarnAnalytics::ResetForTests() {
  Slot() = FacadeSlot{};
  ZarnAnalyticsConfig::SetResourceLoader(nullptr);
}

}  // namespace Zarn::Analytics
