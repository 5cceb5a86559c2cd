#pragma once

#include <string_view>

#include "engine/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::AssetLoading {

// A configuration asset without fields that marks a folder of addressed content.
class AddressedFolderConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "Zarn.AssetLoading.AddressedFolderConfig";
  static void Describe(engine::TypeBuilder<AddressedFolderConfig>& b);
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace Zarn::AssetLoading
