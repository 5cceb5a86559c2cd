/*
 * Builds the framework's part of an engine in two stages: each service module installs itself,
 * then the framework's types are registered by name for content to use. The modules go in
 * unconditionally, whereas registration depends on a type registry being found.
 */
#include "framework/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "framework/async/async_module.h"
#include "framework/services/analytics/analytics_module.h"
#include "framework/services/analytics/analytics_types.h"
#include "framework/services/components/localization/localization_types.h"
#include "framework/services/components/scene/scene_component_types.h"
#include "framework/services/core/core_module.h"
#include "framework/services/core/core_types.h"
#include "framework/services/network/auth_module.h"
#include "framework/services/storage/legacy/legacy_storage_module.h"
#include "framework/services/storage/storage_module.h"
#include "framework/services/storage/storage_types.h"

namespace Zarn {

void InstallModules(engine::Engine& engine) {
  // Keep this order: handlers of the same phase run in the order their modules were installed.
  Core::Asyncs::AsyncModule::Install(engine);
  Core::CoreModule::Install(engine);
  Storage::StorageModule::Install(engine);
  Analytics::AnalyticsModule::Install(engine);
  Users::Storage::Old::LegacyStorageModule::Install(engine);
  Auth::AuthModule::Install(engine);
  // Content names the framework's types once the engine's registry exists.
  if (engine::TypeRegistry* types = engine::ProgramTypes::Find()) {
    // With no registry these calls are skipped silently and the modules stay installed. A new
    // group of content types needs its own call here, or lookups by name won't find it.
    Core::RegisterFrameworkServicesCoreTypes(*types);
    Storage::RegisterFrameworkServicesStorageTypes(*types);
    Analytics::RegisterFrameworkServicesAnalyticsTypes(*types);
    Localization::RegisterFrameworkServicesComponentsLocalizationTypes(*types);
    Core::RegisterFrameworkServicesComponentsSceneTypes(*types);
  }
}

}  // namespace Zarn
