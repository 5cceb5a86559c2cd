#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/serialize/json_utility.h"
#include "framework/services/storage/legacy/legacy_storage.h"

namespace Zarn::Users {

// Any described object as encrypted JSON (per-device key) through this layout's default store.
class ZarnUserIOHelper {
 public:
  template <engine::Describable T>
  static void Save(std::string_view fileName, T& file) {
    Storage::Old::ZarnStorage::defaultStorage().Write(
        fileName, CryptHelper::Encrypt(engine::JsonUtility::ToJson(file)));
  }

  // False, and `file` untouched, when there is no such entry; otherwise the fields the stored
  // JSON names are overwritten. JSON that does not parse throws and changes nothing.
  template <engine::Describable T>
  static bool Load(std::string_view fileName, T& file) {
    Storage::Old::IStorage& storage = Storage::Old::ZarnStorage::defaultStorage();
    if (!storage.Exists(fileName)) return false;
    engine::JsonUtility::FromJsonOverwrite(CryptHelper::Decrypt(storage.Read(fileName)), file);
    return true;
  }

  template <engine::Describable T>
  requires std::is_default_constructible_v<T>
  static T Clone(T& file) {
    T copy{};
    engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(file), copy);
    return copy;
  }

  static std::string LoadEncryptedText(std::string_view fileName);
  static std::string LoadDecryptedText(std::string_view fileName);
  static void ClearFile(std::string_view fileName);
  static void Reset(std::string_view fileName);
  static void Remove(std::string_view fileName);
};

}  // namespace Zarn::Users
