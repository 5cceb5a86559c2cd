// Feeds arbitrary support dumps to UserFilesConfig::SetDataByEncryptedJson. The first byte picks
// the road: the bytes as the dump text itself, or as the dump's JSON, enciphered with the
// standard key first. A dump may fail only with the cipher's or the JSON utility's errors, and
// whatever it restores is a plain file key holding a text that deciphers with this device's key
// to JSON (or the empty text).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize/json_error.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/file_key.h"
#include "framework/services/storage/user_files_config.h"
#include "fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Zarn::Storage;
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const bool asJson = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string dump =
      asJson ? CryptHelper::Encrypt(input, CryptHelper::KeyBytes(CryptHelper::stdKey())) : input;

  auto& entries = fuzzing::MemoryStorage::Entries();
  entries.clear();
  UserFiles::UserFilesConfig config;
  try {
    config.SetDataByEncryptedJson(dump);
  } catch (const Zarn::Core::Security::CryptoError&) {
  } catch (const engine::JsonError&) {
  }

  for (const auto& [key, value] : entries) {
    if (!IsPlainFileKey(key)) fuzzing::Fail();
    std::string plain;
    try {
      plain = CryptHelper::DecryptChecked(value, CryptHelper::defaultBytesKey());
    } catch (...) {
      fuzzing::Fail();
    }
    // Garbage that passed the padding check by chance is never restored.
    if (!plain.empty() && !nlohmann::json::accept(plain.begin(), plain.end())) fuzzing::Fail();
  }
  // Whatever was restored goes into a dump again and reads back the same.
  if (!entries.empty()) {
    std::vector<UserFiles::UserModelFile> files;
    for (const auto& entry : entries)
      files.emplace_back(entry.first, UserModel::ZarnUserModelType::Default);
    config.SetAllFiles(files);
    const UserFiles::DumpModel again =
        UserFiles::DumpModel::FromEncryptedString(config.GetDataAsEncryptedJson());
    if (again.files.size() != entries.size()) fuzzing::Fail();
    for (const UserFiles::DumpFile& file : again.files) {
      if (entries.at(file.key) != file.value) fuzzing::Fail();
    }
  }
  return 0;
}
