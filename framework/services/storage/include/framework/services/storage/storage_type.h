#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zarn::Storage {

// Kinds of key/value store. The member names are the text form in logs and migration reports.
enum class StorageType : std::int32_t {
  None = 0,
  EnginePlayerPrefs = 1,
  EnginePersistentDataPath = 2,
  AndroidFiles = 3,
  AndroidAppDataFolder = 4,
};

// Kinds of folder a file store works in.
enum class FolderType : std::int32_t {
  None = 0,
  EnginePersistentDataPath = 1,
  AndroidFiles = 2,
  AndroidAppDataFolder = 3,
};

// The member name; the number for a value outside the enumeration.
std::string ToString(StorageType type);
std::string ToString(FolderType type);

// An argument outside the values an operation accepts: names the parameter and the value.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  ArgumentOutOfRangeError(std::string paramName, std::int64_t actualValue);

  const std::string& paramName() const { return _paramName; }
  std::int64_t actualValue() const { return _actualValue; }

 private:
  std::string _paramName;
  std::int64_t _actualValue;
};

}  // namespace Zarn::Storage
