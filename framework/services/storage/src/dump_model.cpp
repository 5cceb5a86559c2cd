#include "framework/services/storage/dump_model.h"

#include <algorithm>

namespace Zarn::Storage::UserFiles {

const DumpFile* DumpModel::operator[](std::string_view fileKey) const {
  const auto found = std::find_if(files.begin(), files.end(),
                                  [fileKey](const DumpFile& file) { return file.key == fileKey; });
  return found == files.end() ? nullptr : &*found;
}

std::string DumpModel::ToEncryptedString() {
  return CryptHelper::Encrypt(engine::JsonUtility::ToJson(*this),
                              CryptHelper::KeyBytes(CryptHelper::stdKey()));
}

DumpModel DumpModel::FromEncryptedString(std::string_view encryptedJson) {
  DumpModel model;
  engine::JsonUtility::FromJsonOverwrite(
      CryptHelper::Decrypt(encryptedJson, CryptHelper::KeyBytes(CryptHelper::stdKey())), model);
  return model;
}

}  // namespace Zarn::Storage::UserFiles
