#include "framework/services/storage/zarn_user_model.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/file_error.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Storage::UserModel::detail {

std::string ShortTypeName(std::string_view qualifiedName) {
  const std::string_view plain = qualifiedName.substr(0, qualifiedName.find('<'));
  const std::size_t colons = plain.rfind("::");
  return std::string(colons == std::string_view::npos ? plain : plain.substr(colons + 2));
}

namespace {

// Bounds the search on a store that answers every name; no real device gets near it.
constexpr std::size_t kMaxCopies = 1000;

[[noreturn]] void ThrowEveryCopyNameTaken(const std::string& fileName) {
  throw std::runtime_error("Every copy name of the user file " + fileName + " is taken");
}

// Whether the copy `copyName` holds exactly `stored`. A copy that cannot be read (a file kept
// aside for its size, something else under that name) holds something else.
bool HoldsTheSameBytes(IStorage& storage, const std::string& copyName, std::string_view stored) {
  try {
    return storage.ReadStoredValue(copyName).bytes == stored;
  } catch (const engine::FileError&) {
    return false;
  }
}

// Renames the record file to the first free copy name, without reading it.
void MoveAside(IStorage& storage, const std::string& fileName) {
  for (std::size_t index = 0; index < kMaxCopies; ++index) {
    const std::string copyName = UnreadableCopyName(fileName, index);
    if (storage.Exists(copyName)) continue;
    storage.Move(fileName, copyName);
    engine::Log::Error("The user file " + fileName +
                       " is larger than a record file may be; it is kept as " + copyName +
                       " and nothing was loaded from it");
    return;
  }
  ThrowEveryCopyNameTaken(fileName);
}

}  // namespace

std::optional<StoredRecord> ReadRecordFile(IStorage& storage, const std::string& fileName) {
  if (!storage.Exists(fileName)) return std::nullopt;
  StoredValue value;
  try {
    value = storage.ReadStoredValue(fileName);
  } catch (const engine::FileError& error) {
    if (error.code() != std::errc::file_too_large) throw;
    MoveAside(storage, fileName);
    return std::nullopt;
  }
  StoredRecord record;
  record.stored = std::move(value.bytes);
  try {
    record.json = CryptHelper::DecryptChecked(value.text, CryptHelper::defaultBytesKey());
  } catch (const Zarn::Core::Security::CryptoError&) {
    // Written on another device or with other key settings, or damaged: the record keeps its
    // values. The cipher's failure names no key and no content.
    engine::Log::Exception(std::current_exception());
  }
  return record;
}

std::string UnreadableCopyName(std::string_view fileName, std::size_t index) {
  std::string name(fileName);
  name.append(".unreadable");
  if (index > 0) name.append(".").append(std::to_string(index));
  return name;
}

std::string KeepCopy(IStorage& storage, const std::string& fileName, std::string_view stored) {
  for (std::size_t index = 0; index < kMaxCopies; ++index) {
    std::string copyName = UnreadableCopyName(fileName, index);
    if (!storage.Exists(copyName)) {
      storage.Write(copyName, stored);
      return copyName;
    }
    if (HoldsTheSameBytes(storage, copyName, stored)) return copyName;
  }
  ThrowEveryCopyNameTaken(fileName);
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
                       " was not saved: its last load did not take in what is stored under its "
                       "name and no copy of that could be kept");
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
    if (storage.Exists(fileName)) stored = storage.ReadStoredValue(fileName).bytes;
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
