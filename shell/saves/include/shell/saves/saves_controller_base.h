#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "shell/controllers/controller.h"
#include "shell/records/fwd.h"

namespace TuffinWickley::Controllers {

// The global controller through which the game reads the three user records and asks for them
// to be written. The records are the holders' own objects: a caller changes their fields in
// place, and the change reaches the file with the next save of that record.
class SavesControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Controllers.SavesControllerBase";
  static void Describe(engine::TypeBuilder<SavesControllerBase>&) {}

  void Initialize() override = 0;
  virtual Configs::Saves::Main::MainData& GetMainData() = 0;
  virtual void SaveMainData() = 0;
  virtual Configs::Saves::Settings::SettingsData& GetSettingsData() = 0;
  virtual void SaveSettingsData() = 0;
  virtual Configs::Saves::Progress::ProgressData& GetProgressData() = 0;
  virtual void SaveProgressData() = 0;
  virtual void LoadAll() = 0;
  virtual void SaveAll() = 0;
  virtual void ClearAll() = 0;

 protected:
  SavesControllerBase() = default;
  SavesControllerBase(const SavesControllerBase& other) : engine::Behaviour(other) {}
};

}  // namespace TuffinWickley::Controllers
