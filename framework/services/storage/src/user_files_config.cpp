#include "framework/services/storage/user_files_config.h"

#include <cstdio>

#include "engine/log/log.h"
#include "engine/runtime/date_time.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/file_key.h"
#include "framework/services/storage/zarn_encoding.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/services/storage/zarn_storage_io_helper.h"

namespace Zarn::Storage::UserFiles {

using UserModel::ZarnUserModelType;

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
    attachment.dumpName = CreateDumpFileName();
    attachment.dumpFile = ZarnEncoding::StringToBytes(GetDataAsEncryptedJson());
    return attachment;
}

std::string UserFilesConfig::CreateDumpFileName() {
    const engine::DateTime now = engine::DateTime::Now();
    char name[48];
    std::snprintf(name, sizeof(name), "%d.%02d.%02d.%02d-%02d-%02d.dump", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return name;
}

std::vector<DumpFile> UserFilesConfig::CreateDumpFiles(const std::vector<std::string>& files) {
    std::vector<DumpFile> dumped;
    dumped.reserve(files.size());
    for (const std::string& key : files) {
        dumped.push_back(DumpFile{key, ZarnStorageIOHelper::LoadEncryptedText(key)});
    }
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
    const std::vector<std::uint8_t> dumpKey = CryptHelper::KeyBytes(model.key);
    const std::vector<std::uint8_t> deviceKey = CryptHelper::KeyBytes(CryptHelper::key());
    IStorage& storage = ZarnStorage::defaultStorage();
    for (const DumpFile& file : model.files) {
        // A dump is outside input: only a plain name may become a file in the data folder.
        if (!IsPlainFileKey(file.key)) {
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
