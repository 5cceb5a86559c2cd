/*
 * Reads and deletes single files in the default store, which is asked for anew on each call, so a
 * store set by OverrideStorage takes effect at once. A missing file reads as the empty text, so
 * callers cannot tell it from a file that holds nothing.
 */
#include "framework/services/storage/zarn_storage_io_helper.h"

namespace Zarn::Storage {

std::string ZarnStorageIOHelper::LoadEncryptedText(std::string_view fileName) {
  IStorage& storage = ZarnStorage::defaultStorage();
  return storage.Exists(fileName) ? storage.Read(fileName) : std::string();
}

std::string ZarnStorageIOHelper::LoadDecryptedText(std::string_view fileName) {
  IStorage& storage = ZarnStorage::defaultStorage();
  return storage.Exists(fileName) ? CryptHelper::Decrypt(storage.Read(fileName)) : std::string();
}

void ZarnStorageIOHelper::ClearFile(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}

void ZarnStorageIOHelper::Reset(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}

void ZarnStorageIOHelper::Remove(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}

}  // namespace Zarn::Storage
