/*
 * Clears, migrates, dumps and restores the listed user files, and creates the stored user
 * identifier. A dump carries the file texts with the key of the device that made it, so a restore
 * can decipher them and encrypt them again for its own device. Dumps and restores go through the
 * legacy default store, while a migration names both of its stores. The controller migrates first
 * and changes the default store afterwards.
 */
#include "framework/services/storage/legacy/user_saves.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/file_key.h"

namespace Zarn::Users::UserSaves {

using Storage::Old::StorageType;
using Storage::Old::ZarnStorage;

namespace {
bool Lists(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}
}  // namespace

// Goes through the listed files only and deletes those found in none of the kept lists. A key in
// two lists is spared if either list is kept.
void UserFilesConfig::ClearFilesExcept(
    std::initializer_list<const std::vector<std::string>*> kept) {
  for (const std::string& key : _files) {
    const bool keep = std::any_of(kept.begin(), kept.end(),
                                  [&key](const auto* list) { return Lists(*list, key); });
    if (!keep) ZarnUserIOHelper::ClearFile(key);
  }
}

// Reward files are deleted here as well; LeaveRewards differs only in keeping them.
void UserFilesConfig::ClearProgress() { ClearFilesExcept({&_settingsFiles, &_retainedFiles}); }

void UserFilesConfig::LeaveRewards() {
  ClearFilesExcept({&_settingsFiles, &_retainedFiles, &_rewardFiles});
}

void UserFilesConfig::Migrate(StorageType sourceStorageType, StorageType targetStorageType) {
  const std::string route = ::Zarn::Storage::ToString(sourceStorageType) + "->" +
                            ::Zarn::Storage::ToString(targetStorageType);
  engine::Log::Info("Check migration " + route);
  // With equal types each present file would already be in the target, so this returns before a
  // store is made.
  if (sourceStorageType == targetStorageType) return;
  engine::Log::Info("Prepare migration " + route);
  ZarnStorage::Migrate(sourceStorageType, targetStorageType, _files);
}

DumpFileAttachment UserFilesConfig::CreateDumpAttachment() {
  DumpFileAttachment attachment;
  attachment.dumpName = ::Zarn::Storage::UserFiles::DumpFileName();
  attachment.dumpFile = ZarnEncoding::StringToBytes(GetDataAsEncryptedJson());
  return attachment;
}

DumpModel UserFilesConfig::CreateDump() {
  DumpModel dump;
  dump.files.reserve(_files.size());
  Storage::Old::IStorage& storage = ZarnStorage::defaultStorage();
  for (const std::string& key : _files)
    dump.files.push_back(::Zarn::Storage::UserFiles::DumpFileFrom(storage, key));
  // The restoring side reads this key from the dump to decipher the entries, as its own device key
  // may differ.
  dump.key = CryptHelper::key();
  return dump;
}

std::string UserFilesConfig::GetDataAsEncryptedJson() { return CreateDump().ToEncryptedString(); }

// Writes to the store only, so LoadFiles must follow before the models show the restored values. A
// skipped entry does not stop the others, and local files that the dump does not name stay as they
// are.
void UserFilesConfig::SetDataByEncryptedJson(std::string_view encryptedJson) {
  const DumpModel model = DumpModel::FromEncryptedString(encryptedJson);
  // Two keys are needed: the dump's to decipher and this device's to encrypt, so that later loads
  // here can read the file.
  const std::vector<std::uint8_t> dumpKey = CryptHelper::KeyBytes(model.key);
  const std::vector<std::uint8_t> deviceKey = CryptHelper::KeyBytes(CryptHelper::key());
  Storage::Old::IStorage& storage = ZarnStorage::defaultStorage();
  for (const DumpFile& file : model.files) {
    // A dump is outside input: only a plain name may become a file in the data folder.
    if (!::Zarn::Storage::IsPlainFileKey(file.key)) {
      engine::Log::Warning("Skipped a dump entry whose key is not a plain file name");
      continue;
    }
    std::string plain;
    try {
      plain = CryptHelper::DecryptChecked(file.value, dumpKey);
    } catch (const Zarn::Core::Security::CipherDataError&) {
      // Writing it as the empty text would wipe a good local file.
      engine::Log::Warning("Skipped the dump entry " + file.key +
                           ": it does not decipher with the dump's key");
      continue;
    }
    storage.Write(file.key, CryptHelper::Encrypt(plain, deviceKey));
  }
}

// A model that is gone is logged and passed over, and the rest still load.
void UserFilesConfig::LoadFiles() {
  for (const engine::Ref<ZarnUserModelBase>& config : _configs) {
    if (config) {
      config->Load();
    } else {
      engine::Log::Warning("UserFilesConfig " + name() + " lists a user model that is gone");
    }
  }
}

void UserInfoConfig::CreateUserId() {
  // An identifier already in the record is kept. The check looks at the data in memory and does
  // not load the file, so load a saved record first.
  if (data().userId.empty()) {
    data().userId = CryptHelper::Encrypt(engine::DeviceInfo::uniqueId());
    Save();
  }
  if (data().appMetricaId.empty()) LoadAppMetricaId();
}

void UserInfoConfig::LoadAppMetricaId() { Save(); }

}  // namespace Zarn::Users::UserSaves

namespace Zarn::Users {

using Storage::Old::StorageType;

// Only stores the settings; no file moves until Migrate() is called.
void UserFilesMigrationController::Setup(engine::Ref<UserSaves::UserFilesConfig> userFilesConfig,
                                         std::vector<StorageType> sourceStorageTypes,
                                         StorageType targetStorageType) {
  _userFilesConfig = std::move(userFilesConfig);
  _sourceStorageTypes = std::move(sourceStorageTypes);
  _targetStorageType = targetStorageType;
}

void UserFilesMigrationController::Migrate() {
  // The order of the sources matters, because files already in the target are not overwritten. If
  // the first two sources both hold MainData, the first one's copy moves and the second's stays
  // behind.
  for (const StorageType source : _sourceStorageTypes) {
    if (source != StorageType::None) Migrate(source, _targetStorageType);
  }
  // The switch comes after the moves, so the new default store already holds the moved files. With
  // None the current default stays, as saves into a store that keeps nothing would be lost.
  if (_targetStorageType != StorageType::None) {
    const std::unique_ptr<Storage::Old::IStorageFactory> factory =
        Storage::Old::ZarnStorage::CreateStorageFactory(_targetStorageType);
    Storage::Old::ZarnStorage::OverrideStorage(*factory);
  }
}

void UserFilesMigrationController::Migrate(StorageType source, StorageType target) {
  _userFilesConfig->Migrate(source, target);
}

}  // namespace Zarn::Users
