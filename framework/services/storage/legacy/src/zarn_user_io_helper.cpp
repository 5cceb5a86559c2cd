/*
 * Reads and deletes named files in the legacy default store. A missing file reads as empty text,
 * so callers cannot tell it from an empty one, and the store is fetched anew on each call, so an
 * override takes effect at once.
 */
#include "framework/services/storage/legacy/zarn_user_io_helper.h"

namespace Zarn::Users {

using Storage::Old::IStorage;
using Storage::Old::ZarnStorage;

std::string ZarnUserIOHelper::LoadEncryptedText(std::string_view fileName) {
  IStorage& storage = ZarnStorage::defaultStorage();
  return storage.Exists(fileName) ? storage.Read(fileName) : std::string();
}

std::string ZarnUserIOHelper::LoadDecryptedText(std::string_view fileName) {
  IStorage& storage = ZarnStorage::defaultStorage();
  return storage.Exists(fileName) ? CryptHelper::Decrypt(storage.Read(fileName)) : std::string();
}

void ZarnUserIOHelper::ClearFile(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}
void ZarnUserIOHelper::Reset(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}
void ZarnUserIOHelper::Remove(std::string_view fileName) {
  ZarnStorage::defaultStorage().Delete(fileName);
}

}  // namespace Zarn::Users
