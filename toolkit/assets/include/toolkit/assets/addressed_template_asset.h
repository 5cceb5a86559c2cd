/*
 * Pairs a name with a reference to an object template: the factories search a list of these by
 * name and instantiate through the reference of the one they pick.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset_reference.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::AssetLoading {

// A named object template, as the addressed factories list them.
class AddressedTemplateAsset {
 public:
  static constexpr std::string_view kTypeName = "Zarn.AssetLoading.AddressedTemplateAsset";
  static void Describe(engine::TypeBuilder<AddressedTemplateAsset>& b);

  // Starts with an empty name, so that content can fill both fields through Describe.
  AddressedTemplateAsset() = default;
  AddressedTemplateAsset(std::string name, engine::AssetReference reference)
      : _name(std::move(name)), _reference(std::move(reference)) {}

  const std::string& name() const { return _name; }
  const engine::AssetReference& reference() const { return _reference; }

 private:
  std::string _name;
  engine::AssetReference _reference;
};

}  // namespace Zarn::AssetLoading
