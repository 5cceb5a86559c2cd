#include "framework/services/storage/user_files_config.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/text/utf8.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/file_key.h"
#include "framework/services/storage/zarn_encoding.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/services/storage/zarn_storage_io_helper.h"

namespace Zarn::Storage::UserFiles {

using UserModel::ZarnUserModelType;

namespace {

namespace Security = Zarn::Core::Security;

// The plain text of a dump entry, or none when its non-empty value does not decipher with the
// dump's key to UTF-8 JSON: a wrong key passes the padding check now and then, and its garbage
// must not be written over a good local file. Malformed Base64 and an unusable key throw.
std::optional<std::string> DecipherEntry(std::string_view value,
                                         std::span<const std::uint8_t> dumpKey) {
  if (value.empty()) return std::string();  // a file that was missing on the dumping device
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Security::DesCbc::Decrypt(Security::Base64::Decode(value), dumpKey, dumpKey);
  } catch (const Security::CipherDataError&) {
    return std::nullopt;
  }
  // Checked on the bytes themselves: turning them into text would mend invalid sequences.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!engine::IsValidUtf8(text) || !nlohmann::json::accept(text.begin(), text.end())) {
    return std::nullopt;
  }
  return std::string(text);
}

}  // namespace

void UserFilesConfig::ClearProgress() {
  ClearFiles(ZarnUserModelType::Default);
  ClearFiles(ZarnUserModelType::Reward);
}

void UserFilesConfig::LeaveRewards() { ClearFiles(ZarnUserModelType::Default); }

void UserFilesConfig::ClearFiles(ZarnUserModelType type) {
  for (const UserModelFile& file : _allFiles) {
    if (file.Type() == type) ZarnStorageIOHelper::ClearFile(file.Name());
  }
}

std::vector<std::string> UserFilesConfig::FileNames() const {
  std::vector<std::string> names;
  names.reserve(_allFiles.size());
  for (const UserModelFile& file : _allFiles) names.push_back(file.Name());
  return names;
}

void UserFilesConfig::Migrate(StorageType sourceStorageType, StorageType targetStorageType) {
  const std::string route = ToString(sourceStorageType) + "->" + ToString(targetStorageType);
  engine::Log::Info("Check migration " + route);
  if (sourceStorageType == targetStorageType) return;
  engine::Log::Info("Prepare migration " + route);
  ZarnStorage::Migrate(sourceStorageType, targetStorageType, FileNames());
}

DumpFileAttachment UserFilesConfig::CreateDumpAttachment() {
  DumpFileAttachment attachment;
  attachment.dumpName = DumpFileName();
  attachment.dumpFile = ZarnEncoding::StringToBytes(GetDataAsEncryptedJson());
  return attachment;
}

std::vector<DumpFile> UserFilesConfig::CreateDumpFiles(const std::vector<std::string>& files) {
  std::vector<DumpFile> dumped;
  dumped.reserve(files.size());
  IStorage& storage = ZarnStorage::defaultStorage();
  for (const std::string& key : files) dumped.push_back(DumpFileFrom(storage, key));
  return dumped;
}

DumpModel UserFilesConfig::CreateDump() {
  DumpModel dump;
  dump.files = CreateDumpFiles(FileNames());
  dump.key = CryptHelper::key();
  return dump;
}

std::string UserFilesConfig::GetDataAsEncryptedJson() { return CreateDump().ToEncryptedString(); }

void UserFilesConfig::SetDataByEncryptedJson(std::string_view encryptedJson) {
  const DumpModel model = DumpModel::FromEncryptedString(encryptedJson);
  if (model.files.empty()) {
    // Also what a dump enciphered with another standard key reads as: say so, as nothing
    // else would tell it from a restore that worked.
    engine::Log::Warning("The restored dump held no files; nothing was written");
    return;
  }
  const std::vector<std::uint8_t> dumpKey = CryptHelper::KeyBytes(model.key);
  const std::vector<std::uint8_t> deviceKey = CryptHelper::KeyBytes(CryptHelper::key());
  IStorage& storage = ZarnStorage::defaultStorage();
  for (const DumpFile& file : model.files) {
    // A dump is outside input: only a plain name may become a file in the data folder.
    if (!IsPlainFileKey(file.key)) {
      engine::Log::Warning("Skipped a dump entry whose key is not a plain file name");
      continue;
    }
    const std::optional<std::string> plain = DecipherEntry(file.value, dumpKey);
    if (!plain) {
      // Writing it (or the empty text in its place) would wipe a good local file.
      engine::Log::Warning("Skipped the dump entry " + file.key +
                           ": it does not decipher with the dump's key to JSON text");
      continue;
    }
    storage.Write(file.key, CryptHelper::Encrypt(*plain, deviceKey));
  }
}

void UserFilesConfig::LoadFiles() {
  for (const engine::Ref<UserModel::ZarnUserModelBase>& config : _configs) {
    if (config) {
      config->Load();
    } else {
      engine::Log::Warning("UserFilesConfig " + name() + " lists a user model that is gone");
    }
  }
}

}  // namespace Zarn::Storage::UserFiles
