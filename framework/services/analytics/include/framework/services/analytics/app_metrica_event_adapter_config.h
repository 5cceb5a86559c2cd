#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/app_metrica_adapter.h"
#include "framework/services/analytics/app_metrica_config.h"

namespace Zarn::Analytics::YandexAppMetrica {

// Makes the AppMetrica adapter for the running platform from the per-platform entries, and the
// SDK's template object under the facade.
class AppMetricaEventAdapterConfig final : public AnalyticEventsAdapterConfig {
 public:
  explicit AppMetricaEventAdapterConfig(std::string name = "AppMetricaEventAdapterConfig")
      : AnalyticEventsAdapterConfig(std::move(name)) {}

  void SetConfigs(std::vector<std::shared_ptr<AppMetricaConfig>> configs) {
    _configs = std::move(configs);
  }
  // The object that carries the SDK's own component and settings.
  void SetTemplate(engine::Ref<engine::SceneObject> templateObject) {
    _template = std::move(templateObject);
  }
  const std::shared_ptr<AppMetricaConfig>& defaultConfigs() const { return _defaultConfigs; }

  std::string Name() const override { return std::string(AppMetricaAdapter::kName); }
  // The adapter for Android.
  std::shared_ptr<IEventsAdapter> CreateInstance() override;
  // Over the first entry for `platform`, else the default entry (all flags true).
  std::shared_ptr<AppMetricaAdapter> CreatePlatformInstance(AppMetricaPlatform platform) const;
  // A copy of the template under `parent`; nothing when no template is set.
  void InstantiateTemplates(engine::Transform& parent) override;

 private:
  std::shared_ptr<AppMetricaConfig> _defaultConfigs =
      std::make_shared<AppMetricaConfig>(AppMetricaPlatform::None, true, true, true);
  std::vector<std::shared_ptr<AppMetricaConfig>> _configs;
  engine::Ref<engine::SceneObject> _template;
};

}  // namespace Zarn::Analytics::YandexAppMetrica
