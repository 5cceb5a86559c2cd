#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// The localization state: the tables, the current language, the enabled labels and the
// localize event; each content folder opened loads its language table. No per-frame work.
class LocalizationModule {
 public:
  // Once per engine, after the asset system (engine::InstallModules does it).
  static void Install(Engine& engine);
};

void RegisterEngineLocalizationTypes(TypeRegistry& registry);

}  // namespace engine
