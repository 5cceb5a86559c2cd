#include "framework/services/storage/zarn_user_model.h"

#include <cstdint>
#include <optional>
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

// The copies kept of one record: at most this many, holding at most this many bytes together
// (four records of the largest size a file store takes), so that a run of damaged starts cannot
// fill the device.
constexpr std::size_t kMaxCopies = 1000;
constexpr std::uintmax_t kMaxCopiesBytes = std::uintmax_t{16} << 20;

std::string CopyBound() {
  return std::to_string(kMaxCopies) + " copies of " + std::to_string(kMaxCopiesBytes >> 20) +
         " MiB together";
}

// The size of what lies under `file`; 0 when the store cannot tell.
std::uintmax_t SizeOrNothing(IStorage& storage, const std::string& file) {
  try {
    return storage.StoredSize(file);
  } catch (const engine::FileError&) {
    return 0;
  }
}

// Whether the copy `copyName` holds exactly `stored`, and its size. A copy that cannot be read (a
// file kept aside for its size, something else under that name) holds something else.
bool HoldsTheSameBytes(IStorage& storage, const std::string& copyName, std::string_view stored,
                       std::uintmax_t& size) {
  try {
    const std::string bytes = storage.ReadStoredValue(copyName).bytes;
    size = bytes.size();
    return bytes == stored;
  } catch (const engine::FileError&) {
    size = SizeOrNothing(storage, copyName);
    return false;
  }
}

// Renames the record file to the first free copy name, without reading it, unless the copies
// would then pass their bound: the file is then left in place, and the next save replaces it.
void MoveAside(IStorage& storage, const std::string& fileName) {
  const std::uintmax_t size = SizeOrNothing(storage, fileName);
  std::uintmax_t kept = 0;
  for (std::size_t index = 0; index < kMaxCopies; ++index) {
    const std::string copyName = UnreadableCopyName(fileName, index);
    if (storage.Exists(copyName)) {
      kept += SizeOrNothing(storage, copyName);
      continue;
    }
    if (kept + size > kMaxCopiesBytes) break;
    storage.Move(fileName, copyName);
    engine::Log::Error("The user file " + fileName +
                       " is larger than a record file may be; it is kept as " + copyName +
                       " and nothing was loaded from it");
    return;
  }
  engine::Log::Error("The user file " + fileName +
                     " is larger than a record file may be and nothing was loaded from it; it is "
                     "not kept aside, as its copies would pass their bound (" +
                     CopyBound() + "), and the next save replaces it");
}

// Whether `text` deciphers with this device's key, so it may hold a record.
bool Deciphers(std::string_view text) {
  try {
    CryptHelper::DecryptChecked(text, CryptHelper::defaultBytesKey());
    return true;
  } catch (const Zarn::Core::Security::CryptoError&) {
    return false;
  }
}

void LogNotKept(const std::string& fileName, const char* what) {
  engine::Log::Error("The user file " + fileName + " " + what +
                     "; its stored text is not kept, as its copies would pass their bound (" +
                     CopyBound() + "), and the next save replaces it");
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

std::optional<std::string> KeepCopy(IStorage& storage, const std::string& fileName,
                                    std::string_view stored) {
  std::uintmax_t kept = 0;
  for (std::size_t index = 0; index < kMaxCopies; ++index) {
    std::string copyName = UnreadableCopyName(fileName, index);
    if (!storage.Exists(copyName)) {
      if (kept + stored.size() > kMaxCopiesBytes) return std::nullopt;
      storage.Write(copyName, stored);
      return copyName;
    }
    std::uintmax_t size = 0;
    if (HoldsTheSameBytes(storage, copyName, stored, size)) return copyName;
    kept += size;
  }
  return std::nullopt;
}

bool KeepUnreadableCopy(IStorage& storage, const std::string& fileName,
                        std::string_view stored) noexcept {
  try {
    if (const std::optional<std::string> copyName = KeepCopy(storage, fileName, stored)) {
      engine::Log::Error("The user file " + fileName +
                         " could not be read; its stored text is kept as " + *copyName +
                         " and nothing was loaded from it");
    } else {
      LogNotKept(fileName, "could not be read and nothing was loaded from it");
    }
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
  std::optional<std::string> copyName;
  try {
    copyName = KeepCopy(storage, fileName, stored);
  } catch (...) {
    LogSaveRefused(fileName);
    throw;
  }
  if (!copyName) {
    LogNotKept(fileName, "was not taken in by its last load");
    return;
  }
  engine::Log::Error("The user file " + fileName +
                     " was not taken in by its last load; its stored text is kept as " + *copyName +
                     " before this save replaces it");
}

void KeepStoredTextBeforeSave(IStorage& storage, const std::string& fileName) {
  StoredValue stored;
  std::optional<std::string> copyName;
  try {
    if (storage.Exists(fileName)) stored = storage.ReadStoredValue(fileName);
    if (stored.bytes.empty()) return;
    copyName = KeepCopy(storage, fileName, stored.bytes);
  } catch (...) {
    LogSaveRefused(fileName);
    throw;
  }
  if (copyName) {
    engine::Log::Error("The user file " + fileName +
                       " was not taken in by its last load; its stored text is kept as " +
                       *copyName + " before this save replaces it");
    return;
  }
  // Past the bound only a damaged text may go: one that deciphers may be the child's progress,
  // which the record in memory never took in.
  if (Deciphers(stored.text)) {
    LogSaveRefused(fileName);
    throw std::runtime_error("The user file " + fileName +
                             " holds a record its last load did not take in, and the copies "
                             "kept of it are at their bound (" +
                             CopyBound() + ")");
  }
  LogNotKept(fileName, "was not taken in by its last load");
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
