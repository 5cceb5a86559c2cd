#pragma once

// The main record: first-launch facts, the rate-us window's state and the tutorials done.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"

namespace TuffinWickley::Configs::Saves::Main {

// Stored as the file "MainData", one key per field in this order. A text that is not set is the
// empty text: it is written as "", and null, "" and an absent key all read as it.
struct MainData {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Saves.Main.MainData";
  static void Describe(engine::TypeBuilder<MainData>& b);

  std::string firstLaunchDate;   // no operation writes it
  std::string firstLaunchBuild;  // no operation writes it
  bool rateUsComplete = false;
  std::int32_t rateUsWindowShowings = 0;
  std::vector<std::string> completedTutorials;  // tutorial ids, in the order they were finished
  std::string lastPlayingDate;                  // no operation writes it
  bool offerShown = false;                      // the first-launch intro has been seen
};

// The main record's holder, a configuration asset.
class MainDataConfig : public Zarn::Storage::UserModel::ZarnUserModel<MainData> {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Saves.Main.MainDataConfig";
  static void Describe(engine::TypeBuilder<MainDataConfig>& b);
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace TuffinWickley::Configs::Saves::Main
