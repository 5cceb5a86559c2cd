#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "framework/services/storage/dump_model.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/zarn_user_model.h"
#include "framework/services/storage/user_info.h"

namespace Zarn::Users::UserSaves {

// The dump is the same record in both layouts.
using DumpModel = ::Zarn::Storage::UserFiles::DumpModel;
using DumpFile = ::Zarn::Storage::UserFiles::DumpFile;
using BinaryDumpFile = ::Zarn::Storage::UserFiles::BinaryDumpFile;
using DumpFileAttachment = ::Zarn::Storage::UserFiles::DumpFileAttachment;
using UserInfo = ::Zarn::Storage::UserModel::UserInfo::UserInfo;

// The earlier user-files configuration: the files are listed by key, with separate lists of the
// settings, retained and reward files. Works through this layout's default store. Main thread
// only.
class UserFilesConfig : public engine::Object {
 public:
  explicit UserFilesConfig(std::string name = "UserFilesConfig")
      : engine::Object(std::move(name)) {}

  void SetConfigs(std::vector<engine::Ref<ZarnUserModelBase>> configs) {
    _configs = std::move(configs);
  }
  void SetFiles(std::vector<std::string> files, std::vector<std::string> settingsFiles,
                std::vector<std::string> retainedFiles, std::vector<std::string> rewardFiles) {
    _files = std::move(files);
    _settingsFiles = std::move(settingsFiles);
    _retainedFiles = std::move(retainedFiles);
    _rewardFiles = std::move(rewardFiles);
  }

  // Deletes every file that is neither a settings nor a retained file (rewards included).
  void ClearProgress();
  // Deletes every file that is neither a settings, a retained nor a reward file.
  void LeaveRewards();

  // Logs "Check migration A->B" and, unless equal, "Prepare migration A->B", then moves the files.
  void Migrate(Storage::Old::StorageType sourceStorageType,
               Storage::Old::StorageType targetStorageType);

  DumpFileAttachment CreateDumpAttachment();
  // Every file of `_files` as stored ("" for a missing one), with this device's key.
  DumpModel CreateDump();
  std::string GetDataAsEncryptedJson();
  // As the current layout: each entry re-enciphered for this device; keys that are not plain file
  // names and entries that do not decipher with the dump's key are skipped and logged.
  void SetDataByEncryptedJson(std::string_view encryptedJson);
  void LoadFiles();

 private:
  void ClearFilesExcept(std::initializer_list<const std::vector<std::string>*> kept);

  std::vector<engine::Ref<ZarnUserModelBase>> _configs;
  std::vector<std::string> _files;
  std::vector<std::string> _settingsFiles;
  std::vector<std::string> _retainedFiles;
  std::vector<std::string> _rewardFiles;
};

// The user-information record of this layout, file key "UserInfo".
class UserInfoConfig : public ZarnUserModel<UserInfo> {
 public:
  using ZarnUserModel<UserInfo>::ZarnUserModel;

  void CreateUserId();
  // Saves the record (the model logs and reports its own failures).
  void LoadAppMetricaId();
};

}  // namespace Zarn::Users::UserSaves

namespace Zarn::Users {

// Moves the user files from the authored source stores into the target store, then makes the
// target this layout's default store.
class UserFilesMigrationController : public engine::Behaviour {
  ENGINE_COMPONENT(UserFilesMigrationController, "Zarn.Users.UserFilesMigrationController");

 public:
  void Setup(engine::Ref<UserSaves::UserFilesConfig> userFilesConfig,
             std::vector<Storage::Old::StorageType> sourceStorageTypes,
             Storage::Old::StorageType targetStorageType);
  void Migrate();

 private:
  void Migrate(Storage::Old::StorageType source, Storage::Old::StorageType target);

  engine::Ref<UserSaves::UserFilesConfig> _userFilesConfig;
  std::vector<Storage::Old::StorageType> _sourceStorageTypes;
  Storage::Old::StorageType _targetStorageType = Storage::Old::StorageType::None;
};

}  // namespace Zarn::Users
