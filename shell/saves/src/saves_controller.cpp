/*
 * Gives the game access to the three user records by passing each call on to the holder of that
 * record. The controller keeps no copy: the getters return the holder's own object, and loading,
 * saving and resetting are done by the holders. `Initialize` loads all three, so it has to run
 * before the getters can show stored values.
 */
#include "shell/saves/saves_controller.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "shell/saves/saves_types.h"

namespace TuffinWickley::Controllers {

using Configs::Saves::Main::MainData;
using Configs::Saves::Progress::ProgressData;
using Configs::Saves::Settings::SettingsData;

void SavesController::Describe(engine::TypeBuilder<SavesController>& b) {
  // The field names are the ones content uses to assign the holders, so renaming one breaks that
  // link.
  b.name(std::string(kEngineTypeName))
      .base<SavesControllerBase>()
      .field("_mainDataConfig", &SavesController::_mainDataConfig)
      .field("_settingsDataConfig", &SavesController::_settingsDataConfig)
      .field("_progressDataConfig", &SavesController::_progressDataConfig);
}

void SavesController::Initialize() { LoadAll(); }

MainData& SavesController::GetMainData() { return _mainDataConfig->userData(); }
void SavesController::SaveMainData() { _mainDataConfig->Save(); }

SettingsData& SavesController::GetSettingsData() { return _settingsDataConfig->userData(); }
void SavesController::SaveSettingsData() { _settingsDataConfig->Save(); }

ProgressData& SavesController::GetProgressData() { return _progressDataConfig->userData(); }
void SavesController::SaveProgressData() { _progressDataConfig->Save(); }

void SavesController::LoadAll() {
  _mainDataConfig->Load();
  _settingsDataConfig->Load();
  _progressDataConfig->Load();
}

void SavesController::SaveAll() {
  _mainDataConfig->Save();
  _settingsDataConfig->Save();
  _progressDataConfig->Save();
}

void SavesController::ClearAll() {
  // `Reset` also replaces the fields behind references handed out earlier by the getters.
  _mainDataConfig->Reset();
  _settingsDataConfig->Reset();
  _progressDataConfig->Reset();
}

void RegisterShellSavesTypes(engine::TypeRegistry& registry) {
  registry.Register<SavesControllerBase>();
  registry.Register<SavesController>();
}

}  // namespace TuffinWickley::Controllers
