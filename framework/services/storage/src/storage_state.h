#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Storage::detail {

// The storage's state in one engine.
struct StorageState {
  std::unique_ptr<IStorageFactory> defaultFactory;  // made on first use
  std::unique_ptr<IStorage> defaultStorage;
  CryptSettings cryptSettings;
  std::optional<std::vector<std::uint8_t>> defaultKey;
  UserModel::ZarnUserModelExceptionEvent exceptionEvent;
};

// The current engine's storage state (std::logic_error when the module is not installed).
StorageState& StorageStateOf();

}  // namespace Zarn::Storage::detail
