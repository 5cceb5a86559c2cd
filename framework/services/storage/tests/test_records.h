/*
 * Supplies the small records and models that the storage tests save and load. Each record
 * describes its fields to the type builder, and its model inherits loading, saving and enciphering
 * from ZarnUserModel.
 */
#pragma once

#include <compare>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"

namespace Zarn::Storage::UserModel::testing {

// The values start at 1, so a stage of 0 matches no enumerator.
enum class Stage : int { Sea = 1, Forest = 2 };

struct MainData {
  bool offerShown = false;
  int level = 0;
  std::string name;
  std::vector<int> stickers;
  Stage stage = Stage::Sea;

  friend bool operator==(const MainData&, const MainData&) = default;

  // The names given here are the keys in the stored JSON: the tests write texts such as
  // {"level":1} by hand, and renaming a field here would stop those from being read.
  static void Describe(engine::TypeBuilder<MainData>& b) {
    b.field("offerShown", &MainData::offerShown)
        .field("level", &MainData::level)
        .field("name", &MainData::name)
        .field("stickers", &MainData::stickers)
        .field("stage", &MainData::stage);
  }
};

struct ProgressData {
  int completed = 0;
  friend bool operator==(const ProgressData&, const ProgressData&) = default;
  // Newer is more minigames completed; anything but 0 and 1 reads as "source newer".
  int CompareTo(const ProgressData& other) const { return completed - other.completed; }
  static void Describe(engine::TypeBuilder<ProgressData>& b) {
    b.field("completed", &ProgressData::completed);
  }
};

// A model whose hooks count their calls.
class MainDataModel : public ZarnUserModel<MainData> {
 public:
  using ZarnUserModel<MainData>::ZarnUserModel;
  int afterLoadCalls = 0;
  int beforeSaveCalls = 0;

 protected:
  void AfterLoad() override { ++afterLoadCalls; }
  void BeforeSave() override { ++beforeSaveCalls; }
};

class ProgressDataModel : public ZarnUserModel<ProgressData> {
 public:
  using ZarnUserModel<ProgressData>::ZarnUserModel;
};

}  // namespace Zarn::Storage::UserModel::testing
