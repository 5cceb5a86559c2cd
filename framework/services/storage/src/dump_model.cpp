/*
 * Turns a set of user files into one enciphered JSON text and back, and fills and names dumps. The
 * whole dump is under the standard key rather than the device key, so another device with the same
 * standard key can open it.
 */
#include "framework/services/storage/dump_model.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/system_clock.h"
#include "engine/log/log.h"
#include "engine/platform/file_error.h"
#include "engine/runtime/date_time.h"

namespace Zarn::Storage::UserFiles {

// Gives the first entry when a key occurs twice and null when it is absent. The pointer leads into
// files and does not outlast a change to that vector.
const DumpFile* DumpModel::operator[](std::string_view fileKey) const {
  const auto found = std::find_if(files.begin(), files.end(),
                                  [fileKey](const DumpFile& file) { return file.key == fileKey; });
  return found == files.end() ? nullptr : &*found;
}

std::string DumpModel::ToEncryptedString() {
  return CryptHelper::Encrypt(engine::JsonUtility::ToJson(*this),
                              CryptHelper::KeyBytes(CryptHelper::stdKey()));
}

// A text that does not decipher reads as empty and leaves a model without files, which
// SetDataByEncryptedJson checks for.
DumpModel DumpModel::FromEncryptedString(std::string_view encryptedJson) {
  DumpModel model;
  engine::JsonUtility::FromJsonOverwrite(
      CryptHelper::Decrypt(encryptedJson, CryptHelper::KeyBytes(CryptHelper::stdKey())), model);
  return model;
}

DumpFile DumpFileFrom(IStorage& storage, const std::string& key) {
  try {
    return DumpFile{key, storage.Exists(key) ? storage.Read(key) : std::string()};
  } catch (const engine::FileError& error) {
    engine::Log::Error("The user file " + key + " is dumped empty: " + error.what());
    return DumpFile{key, std::string()};
  }
}

std::string DumpFileName() {
  const engine::DateTime now = engine::SystemClock::Now();
  // A four-digit year gives 24 characters, well within the buffer. Month 3 is written 03, so such
  // names sort by time as plain text.
  char name[48];
  std::snprintf(name, sizeof(name), "%d.%02d.%02d.%02d-%02d-%02d.dump", now.Year(), now.Month(),
                now.Day(), now.Hour(), now.Minute(), now.Second());
  return name;
}

}  // namespace Zarn::Storage::UserFiles
