#pragma once

#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"

namespace TuffinWickley::Controllers {

// The saves controller over the three holders the content gives it. Every operation on all
// three goes main data, settings, progress. A holder never throws: a record that cannot be read
// or written is logged and reported by it, and a stored text it could not read is kept beside
// the record before any save replaces it. A holder the content left out is a MissingReferenceError.
class SavesController final : public SavesControllerBase {
  ENGINE_COMPONENT(SavesController, "TuffinWickley.Controllers.SavesController");

 public:
  static void Describe(engine::TypeBuilder<SavesController>& b);

  // LoadAll.
  void Initialize() override;
  Configs::Saves::Main::MainData& GetMainData() override;
  void SaveMainData() override;
  Configs::Saves::Settings::SettingsData& GetSettingsData() override;
  void SaveSettingsData() override;
  Configs::Saves::Progress::ProgressData& GetProgressData() override;
  void SaveProgressData() override;
  // Each record's file, where there is one, overwrites the fields it names.
  void LoadAll() override;
  void SaveAll() override;
  // Each record becomes a new record (the record type's defaults, not the asset's) and its file
  // is deleted.
  void ClearAll() override;

 private:
  engine::Ref<Configs::Saves::Main::MainDataConfig> _mainDataConfig;
  engine::Ref<Configs::Saves::Settings::SettingsDataConfig> _settingsDataConfig;
  engine::Ref<Configs::Saves::Progress::ProgressDataConfig> _progressDataConfig;
};

}  // namespace TuffinWickley::Controllers
