#pragma once

// The settings record: sound on or off and the child's age.

#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"

namespace TuffinWickley::Configs::Saves::Settings {

// Stored as the file "SettingsData", one key per field in this order. A text that is not set is
// the empty text, as in MainData.
struct SettingsData {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Saves.Settings.SettingsData";
  static void Describe(engine::TypeBuilder<SettingsData>& b);

  bool enableSounds = true;
  std::string age;  // the text of the age button the child chose
};

// The settings record's holder, a configuration asset.
class SettingsDataConfig : public Zarn::Storage::UserModel::ZarnUserModel<SettingsData> {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Saves.Settings.SettingsDataConfig";
  static void Describe(engine::TypeBuilder<SettingsDataConfig>& b);
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace TuffinWickley::Configs::Saves::Settings
