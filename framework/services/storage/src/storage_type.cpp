/*
 * Turns storage and folder types into the names used in texts such as the migration log, and
 * builds the message of the out-of-range error.
 */
#include "framework/services/storage/storage_type.h"

namespace Zarn::Storage {

std::string ToString(StorageType type) {
  switch (type) {
    case StorageType::None:
      return "None";
    case StorageType::EnginePlayerPrefs:
      return "EnginePlayerPrefs";
    case StorageType::EnginePersistentDataPath:
      return "EnginePersistentDataPath";
    case StorageType::AndroidFiles:
      return "AndroidFiles";
    case StorageType::AndroidAppDataFolder:
      return "AndroidAppDataFolder";
  }
  // A number cast to the type that matches no case is printed as that number rather than refused,
  // so logging it cannot fail for that reason.
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(FolderType type) {
  switch (type) {
    case FolderType::None:
      return "None";
    case FolderType::EnginePersistentDataPath:
      return "EnginePersistentDataPath";
    case FolderType::AndroidFiles:
      return "AndroidFiles";
    case FolderType::AndroidAppDataFolder:
      return "AndroidAppDataFolder";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

// The base class is initialized before the members, so the message is built from paramName before
// it is moved away. For "type" and 9 it names 'type' and ends, on a second line, with "Actual
// value was 9."
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::int64_t actualValue)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" +
                        paramName + "')\nActual value was " + std::to_string(actualValue) + "."),
      _paramName(std::move(paramName)),
      _actualValue(actualValue) {}

}  // namespace Zarn::Storage
