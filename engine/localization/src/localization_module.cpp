/*
 * Puts the localization state into an engine's context and hooks the loading of the content
 * folder's language table to the asset system's project settings handlers.
 */
#include "engine/localization/localization_module.h"

#include "content_table.h"
#include "engine/assets/assets.h"
#include "engine/core/engine_context.h"
#include "engine/localization/localized_label.h"
#include "engine/localization/localized_string.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"
#include "localization_state.h"

namespace engine {

void LocalizationModule::Install(Engine& engine) {
  // The state must exist before the handler runs, because LoadContentTable works on it.
  engine.context().Emplace<detail::LocalizationState>();
  Assets::AddProjectSettingsHandler([](const ProjectSettings&) { detail::LoadContentTable(); });
}

void RegisterEngineLocalizationTypes(TypeRegistry& registry) {
  registry.Register<LocalizedLabel>();
  registry.Register<LocalizedString>();
}

}  // namespace engine
