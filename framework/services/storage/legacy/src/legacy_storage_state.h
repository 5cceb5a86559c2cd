#pragma once

#include <memory>

#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/zarn_user_model.h"

namespace Zarn::Users::Storage::Old::detail {

// The legacy layout's state in one engine.
struct LegacyStorageState {
  std::unique_ptr<IStorageFactory> defaultFactory;  // made on first use
  std::unique_ptr<IStorage> defaultStorage;
  ::Zarn::Storage::UserModel::ZarnUserModelExceptionEvent exceptionEvent;
};

// The current engine's legacy storage state (std::logic_error when not installed).
LegacyStorageState& LegacyStorageStateOf();

}  // namespace Zarn::Users::Storage::Old::detail
