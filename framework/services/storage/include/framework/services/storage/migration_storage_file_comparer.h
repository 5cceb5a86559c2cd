#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "engine/serialize/json_utility.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/user_model_types.h"

namespace Zarn::Storage {

// A record type that compares itself with another: `int CompareTo(const T& other) const`.
template <class T>
concept SelfComparable = requires(const T& a, const T& b) {
  { a.CompareTo(b) } -> std::convertible_to<int>;
};

// Which of two stored texts of the same record type is newer, by the record's own comparison.
template <class TUserModel>
requires engine::Describable<TUserModel> && SelfComparable<TUserModel> &&
    std::default_initializable<TUserModel>
class MigrationStorageFileComparer {
 public:
  // Empty texts first; otherwise the decoded target compared to the decoded source: 0 is
  // NoChanges, 1 TargetNewer, anything else SourceNewer. Text that is not JSON throws.
  static MigrationCompareResult Compare(std::string_view source, std::string_view target) {
    if (source.empty() && target.empty()) return MigrationCompareResult::NoChanges;
    if (source.empty()) return MigrationCompareResult::TargetNewer;
    if (target.empty()) return MigrationCompareResult::SourceNewer;
    const TUserModel sourceModel = Decode(source);
    const TUserModel targetModel = Decode(target);
    const int order = targetModel.CompareTo(sourceModel);
    if (order == 0) return MigrationCompareResult::NoChanges;
    if (order == 1) return MigrationCompareResult::TargetNewer;
    return MigrationCompareResult::SourceNewer;
  }

 private:
  static TUserModel Decode(std::string_view encryptedString) {
    TUserModel model{};
    engine::JsonUtility::FromJsonOverwrite(CryptHelper::Decrypt(encryptedString), model);
    return model;
  }
};

}  // namespace Zarn::Storage
