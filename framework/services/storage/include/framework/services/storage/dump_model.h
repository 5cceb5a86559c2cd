#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/storage.h"

namespace Zarn::Storage::UserFiles {

// One dumped user file: its key and its stored text exactly as it lies in the store.
struct DumpFile {
  static constexpr std::string_view kTypeName = "Zarn.Storage.UserFiles.DumpFile";

  std::string key;
  std::string value;

  // A new T overwritten from the JSON in `value` deciphered with `decryptKey`. Malformed Base64
  // throws; a wrong key gives the empty text and so a plain new T.
  template <engine::Describable T>
  T Decode(std::string_view decryptKey) const {
    T decoded{};
    engine::JsonUtility::FromJsonOverwrite(
        CryptHelper::Decrypt(value, CryptHelper::KeyBytes(decryptKey)), decoded);
    return decoded;
  }

  static void Describe(engine::TypeBuilder<DumpFile>& b) {
    b.field("key", &DumpFile::key).field("value", &DumpFile::value);
  }
};

// Part of the dump layout only; always empty.
struct BinaryDumpFile {
  static constexpr std::string_view kTypeName = "Zarn.Storage.UserFiles.BinaryDumpFile";

  std::string key;
  std::string value;

  static void Describe(engine::TypeBuilder<BinaryDumpFile>& b) {
    b.field("key", &BinaryDumpFile::key).field("value", &BinaryDumpFile::value);
  }
};

// The support dump: the dumping device's key and every user file as stored. Its JSON keys are
// "key", "files", "prefs", "binaryFiles", in that order; the last two are always empty.
struct DumpModel {
  static constexpr std::string_view kTypeName = "Zarn.Storage.UserFiles.DumpModel";

  std::string key;
  std::vector<DumpFile> files;
  std::vector<DumpFile> prefs;
  std::vector<BinaryDumpFile> binaryFiles;

  // The first entry whose key equals `fileKey` exactly, or null.
  const DumpFile* operator[](std::string_view fileKey) const;

  // The JSON enciphered with the standard key as key and vector.
  std::string ToEncryptedString();
  // Malformed Base64 and text that is not JSON throw; a text enciphered with another key gives
  // an empty dump.
  static DumpModel FromEncryptedString(std::string_view encryptedJson);

  static void Describe(engine::TypeBuilder<DumpModel>& b) {
    b.field("key", &DumpModel::key)
        .field("files", &DumpModel::files)
        .field("prefs", &DumpModel::prefs)
        .field("binaryFiles", &DumpModel::binaryFiles);
  }
};

// The dump as sent with feedback: its file name and its content.
struct DumpFileAttachment {
  std::string dumpName;
  std::vector<std::uint8_t> dumpFile;
};

// The dump entry for `key` in `storage`: its stored text, "" when there is none. A file the store
// will not read (something other than a record file in its place, or one too large) is dumped as
// "" with an error logged, so that one odd file does not stop the whole dump.
DumpFile DumpFileFrom(IStorage& storage, const std::string& key);

// The file name for a dump made now, "2024.05.31.13-04-59.dump"; both save layouts use it.
std::string DumpFileName();

}  // namespace Zarn::Storage::UserFiles
