#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/storage/dump_model.h"
#include "framework/services/storage/storage_type.h"
#include "framework/services/storage/user_model_types.h"
#include "framework/services/storage/zarn_user_model.h"

namespace Zarn::Storage::UserFiles {

// One user file: its key in the store and its kind.
class UserModelFile {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Storage.UserFiles.UserModelFile";

  UserModelFile() = default;
  UserModelFile(std::string name, UserModel::ZarnUserModelType type)
      : _name(std::move(name)), _type(type) {}

  const std::string& Name() const { return _name; }
  UserModel::ZarnUserModelType Type() const { return _type; }

  static void Describe(engine::TypeBuilder<UserModelFile>& b) {
    b.field("_name", &UserModelFile::_name).field("_type", &UserModelFile::_type);
  }

 private:
  std::string _name;
  UserModel::ZarnUserModelType _type = UserModel::ZarnUserModelType::None;
};

// The user's files as a configuration asset: the models to load, and every file in the order
// that dumps, migrations and clearing use. Main thread only.
class UserFilesConfig : public engine::Object {
 public:
  explicit UserFilesConfig(std::string name = "UserFilesConfig")
      : engine::Object(std::move(name)) {}

  void SetConfigs(std::vector<engine::Ref<UserModel::ZarnUserModelBase>> configs) {
    _configs = std::move(configs);
  }
  void SetAllFiles(std::vector<UserModelFile> allFiles) { _allFiles = std::move(allFiles); }
  const std::vector<UserModelFile>& allFiles() const { return _allFiles; }

  // Deletes the Default, then the Reward files from the default store; Settings and Retained
  // files stay. The records in memory are not touched.
  void ClearProgress();
  // Deletes only the Default files.
  void LeaveRewards();

  // Logs "Check migration A->B" and, unless the kinds are equal, "Prepare migration A->B", then
  // moves every listed file the target lacks (ZarnStorage::Migrate).
  void Migrate(StorageType sourceStorageType, StorageType targetStorageType);

  // The dump for feedback, named after the local date and time ("2024.03.05.14-07-09.dump").
  DumpFileAttachment CreateDumpAttachment();
  // Every listed file as stored ("" for a missing one), with this device's key.
  DumpModel CreateDump();
  std::string GetDataAsEncryptedJson();

  // Writes the files of a dump into the default store, each re-enciphered with this device's
  // key. Skipped, and logged: keys that are not plain file names, and entries whose non-empty
  // value does not decipher with the dump's key to UTF-8 JSON. A dump that reads as empty (also
  // one enciphered with another standard key) writes nothing and logs a warning. Malformed
  // Base64 (in the dump or an entry), an unusable dump key and store errors throw; entries
  // written before stay written. The records in memory are not reloaded (call LoadFiles).
  void SetDataByEncryptedJson(std::string_view encryptedJson);

  // Load() on every model, in order.
  void LoadFiles();

 private:
  void ClearFiles(UserModel::ZarnUserModelType type);
  std::vector<std::string> FileNames() const;
  static std::vector<DumpFile> CreateDumpFiles(const std::vector<std::string>& files);

  std::vector<engine::Ref<UserModel::ZarnUserModelBase>> _configs;
  std::vector<UserModelFile> _allFiles;
};

}  // namespace Zarn::Storage::UserFiles
