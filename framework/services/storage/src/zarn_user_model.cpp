#include "framework/services/storage/zarn_user_model.h"

#include <stdexcept>

#include "engine/log/log.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Storage::UserModel::detail {

std::string ShortTypeName(std::string_view qualifiedName) {
  const std::string_view plain = qualifiedName.substr(0, qualifiedName.find('<'));
  const std::size_t colons = plain.rfind("::");
  return std::string(colons == std::string_view::npos ? plain : plain.substr(colons + 2));
}

StoredRecord ReadStoredRecord(IStorage& storage, const std::string& fileName) {
  StoredRecord record;
  record.stored = storage.Read(fileName);
  try {
    record.json = CryptHelper::DecryptChecked(record.stored, CryptHelper::defaultBytesKey());
  } catch (const Zarn::Core::Security::CryptoError&) {
    // Written on another device or with other key settings, or damaged: the record keeps its
    // values. The cipher's failure names no key and no content.
    engine::Log::Exception(std::current_exception());
  }
  return record;
}

std::string UnreadableCopyName(std::string_view fileName, std::size_t index) {
  std::string name = std::string(fileName) + ".unreadable";
  if (index > 0) name += "." + std::to_string(index);
  return name;
}

std::string KeepCopy(IStorage& storage, const std::string& fileName, std::string_view stored) {
  // Bounds the search on a store that answers every name; no real device gets near it.
  constexpr std::size_t kMaxCopies = 1000;
  for (std::size_t index = 0; index < kMaxCopies; ++index) {
    std::string copyName = UnreadableCopyName(fileName, index);
    if (!storage.Exists(copyName)) {
      storage.Write(copyName, stored);
      return copyName;
    }
    if (storage.Read(copyName) == stored) return copyName;
  }
  throw std::runtime_error("Every copy name of the user file " + fileName + " is taken");
}

bool KeepUnreadableCopy(IStorage& storage, const std::string& fileName,
                        std::string_view stored) noexcept {
  try {
    const std::string copyName = KeepCopy(storage, fileName, stored);
    engine::Log::Error("The user file " + fileName +
                       " could not be read; its stored text is kept as " + copyName +
                       " and nothing was loaded from it");
    return true;
  } catch (...) {
    engine::Log::Error("The user file " + fileName +
                       " could not be read and no copy of it could be kept");
    engine::Log::Exception(std::current_exception());
    return false;
  }
}

namespace {

void LogSaveRefused(const std::string& fileName) noexcept {
  try {
    engine::Log::Error("The user file " + fileName +
                       " was not saved: its last load did not take in the stored text and no "
                       "copy of that text could be kept");
  } catch (...) {
    // The failure itself is still reported by the caller.
  }
}

}  // namespace

void KeepCopyBeforeSave(IStorage& storage, const std::string& fileName, std::string_view stored) {
  std::string copyName;
  try {
    copyName = KeepCopy(storage, fileName, stored);
  } catch (...) {
    LogSaveRefused(fileName);
    throw;
  }
  engine::Log::Error("The user file " + fileName +
                     " was not taken in by its last load; its stored text is kept as " + copyName +
                     " before this save replaces it");
}

void KeepStoredTextBeforeSave(IStorage& storage, const std::string& fileName) {
  std::string stored;
  try {
    if (storage.Exists(fileName)) stored = storage.Read(fileName);
  } catch (...) {
    LogSaveRefused(fileName);
    throw;
  }
  if (!stored.empty()) KeepCopyBeforeSave(storage, fileName, stored);
}

void ReportFailure(std::string_view methodName, const std::string& fileName,
                   std::exception_ptr failure) noexcept {
  try {
    engine::Log::Exception(failure);
    ZarnUserModelExceptionsHandler::ReportException(
        ZarnUserModelExceptionArgs(std::string(methodName), fileName, failure));
  } catch (...) {
    // Nothing may reach game code from here; a failure to report is all that is left.
  }
}

}  // namespace Zarn::Storage::UserModel::detail
