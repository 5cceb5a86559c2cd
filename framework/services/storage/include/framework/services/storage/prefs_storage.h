#pragma once

#include <string>
#include <string_view>

#include "framework/services/storage/storage.h"

namespace Zarn::Storage {

// Each key is an entry of the engine's player preferences; every change is saved at once.
class PrefsStorage final : public IStorage {
 public:
  bool Exists(std::string_view file) override;
  void Delete(std::string_view file) override;
  void Write(std::string_view file, std::string_view value) override;
  std::string Read(std::string_view file) override;
};

}  // namespace Zarn::Storage
