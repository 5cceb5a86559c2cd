#pragma once

#include <cstdint>

namespace Zarn::Storage::UserModel {

// The kind of a user file: clearing progress deletes Default and Reward files; Retained files
// are never cleared.
enum class ZarnUserModelType : std::int32_t {
  None = 0,
  Default = 1,
  Settings = 2,
  Retained = 3,
  Reward = 4,
};

// Every record is stored as encrypted JSON; nothing reads this.
enum class ZarnUserModelFormat : std::int32_t {
  None = 0,
  EncryptedJson = 1,
  Binary = 2,
};

}  // namespace Zarn::Storage::UserModel

namespace Zarn::Storage {

enum class MigrationCompareResult : std::int32_t {
  None = 0,
  NoChanges = 1,
  SourceNewer = 2,
  TargetNewer = 3,
};

}  // namespace Zarn::Storage
