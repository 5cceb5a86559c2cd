/*
 * Builds the address in one string, sized up front for both parts and the slash between them.
 */
#include "toolkit/assets/address_builder.h"

namespace Zarn::AssetLoading {

std::string AddressBuilder::Build(std::string_view groupName, std::string_view assetName) {
  std::string address;
  address.reserve(groupName.size() + 1 + assetName.size());
  address.append(groupName).append("/").append(assetName);
  return address;
}

}  // namespace Zarn::AssetLoading
