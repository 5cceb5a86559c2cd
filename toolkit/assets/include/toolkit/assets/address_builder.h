/*
 * Joins a group name and an asset name into one address string.
 */
#pragma once

#include <string>
#include <string_view>

namespace Zarn::AssetLoading {

class AddressBuilder {
 public:
  // "<group>/<asset>".
  static std::string Build(std::string_view groupName, std::string_view assetName);
};

}  // namespace Zarn::AssetLoading
