#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/serialize/json_utility.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage {

// Any described object as encrypted JSON (per-device key) through the default store.
class ZarnStorageIOHelper {
 public:
  template <engine::Describable T>
  static void Save(std::string_view fileName, T& file) {
    ZarnStorage::defaultStorage().Write(fileName,
                                        CryptHelper::Encrypt(engine::JsonUtility::ToJson(file)));
  }

  // False, and `file` untouched, when there is no such entry. Otherwise the fields the stored
  // JSON names are overwritten; a text that does not decipher reads as "" and changes nothing.
  // JSON that does not parse throws engine::JsonError and changes nothing.
  template <engine::Describable T>
  static bool Load(std::string_view fileName, T& file) {
    IStorage& storage = ZarnStorage::defaultStorage();
    if (!storage.Exists(fileName)) return false;
    engine::JsonUtility::FromJsonOverwrite(CryptHelper::Decrypt(storage.Read(fileName)), file);
    return true;
  }

  // A deep copy of the serialised fields; other fields as the default constructor leaves them.
  template <engine::Describable T>
  requires std::is_default_constructible_v<T>
  static T Clone(T& file) {
    T copy{};
    engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(file), copy);
    return copy;
  }

  // The stored text as it lies in the store; "" when there is none.
  static std::string LoadEncryptedText(std::string_view fileName);
  // The stored text deciphered with the per-device key; "" when there is none.
  static std::string LoadDecryptedText(std::string_view fileName);
  static void ClearFile(std::string_view fileName);
  static void Reset(std::string_view fileName);
  static void Remove(std::string_view fileName);
};

}  // namespace Zarn::Storage
