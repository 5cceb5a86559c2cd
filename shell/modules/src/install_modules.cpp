/*
 * Brings the shell up in two stages: first the two modules that need the engine itself, then the
 * content types, one registration call for each shell area. The types all go through one registry
 * reference, which comes from the program's type list and not from the engine that is passed in.
 * Nothing is returned or checked here, so a failure has to show inside the call that meets it.
 */
#include "shell/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "shell/analytics/analytics_types.h"
#include "shell/assets/assets_types.h"
#include "shell/audio/audio_types.h"
#include "shell/collections/collections_types.h"
#include "shell/composition/composition_types.h"
#include "shell/configs/configs_types.h"
#include "shell/content_configs/content_configs_types.h"
#include "shell/debugging/debugging_module.h"
#include "shell/debugging/debugging_types.h"
#include "shell/events/events_types.h"
#include "shell/extensions/extensions_types.h"
#include "shell/loading/loading_types.h"
#include "shell/localization/localization_module.h"
#include "shell/localization/localization_types.h"
#include "shell/menu/menu_types.h"
#include "shell/minigame_configs/minigame_configs_types.h"
#include "shell/minigames/minigames_types.h"
#include "shell/music/music_types.h"
#include "shell/records/records_types.h"
#include "shell/saves/saves_types.h"
#include "shell/scenes/scenes_types.h"
#include "shell/tutorials/tutorials_types.h"
#include "shell/windows/windows_types.h"

namespace TuffinWickley::Shell {

// The engine is used only by the two module installs; the rest of the body works on the registry
// alone.
void InstallModules(engine::Engine& engine) {
  Debugging::DebuggingModule::Install(engine);
  Controllers::LocalizationModule::Install(engine);
  // Fetched once and held by reference, so each call below adds to the same registry rather than
  // to a copy.
  engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  // A new shell area needs its own call in this list, besides its include above, before content
  // can name its types.
  Configs::Common::RegisterShellConfigsTypes(types);
  Debugging::RegisterShellDebuggingTypes(types);
  Configs::Saves::RegisterShellRecordsTypes(types);
  Controllers::RegisterShellSavesTypes(types);
  Controllers::RegisterShellAudioTypes(types);
  Controllers::RegisterShellLocalizationTypes(types);
  Controllers::Assets::RegisterShellAssetsTypes(types);
  Configs::Tasks::RegisterShellContentConfigsTypes(types);
  Extensions::RegisterShellExtensionsTypes(types);
  Events::RegisterShellEventsTypes(types);
  UI::Windows::RegisterShellWindowsTypes(types);
  UI::Loading::RegisterShellLoadingTypes(types);
  Controllers::RegisterShellScenesTypes(types);
  Controllers::RegisterShellMusicTypes(types);
  Menu::Sources::RegisterShellMenuTypes(types);
  Configs::Minigames::RegisterShellMinigameConfigsTypes(types);
  Controllers::RegisterShellAnalyticsTypes(types);
  Controllers::Collections::RegisterShellCollectionsTypes(types);
  Controllers::RegisterShellMinigamesTypes(types);
  Controllers::RegisterShellTutorialsTypes(types);
  Controllers::RegisterShellCompositionTypes(types);
}

}  // namespace TuffinWickley::Shell
