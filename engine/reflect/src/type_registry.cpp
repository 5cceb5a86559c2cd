/*
 * Keeps two indexes over TypeInfo records, one by full name and one by C++ type. Both store
 * pointers to the caller's records, so a record must outlive the registry's use of it. Register
 * fills both and then climbs to the base type, while the Find overloads answer null for an unknown
 * key.
 */
#include "engine/reflect/type_registry.h"

namespace engine {

const TypeInfo& TypeRegistry::Register(const TypeInfo& info) {
  if (info.name().empty()) {
    throw ReflectError("a registered type needs a full name");
  }
  auto named = _byName.find(info.name());
  if (named != _byName.end()) {
    // Records are told apart by address, so registering the same one again is a no-op.
    if (named->second != &info) {
      throw ReflectError("type name " + info.name() + " is already taken by another type");
    }
    return info;
  }
  _byName.emplace(info.name(), &info);
  _byType[info.type()] = &info;
  // An unnamed base is skipped, since the recursive call would throw on its empty name.
  if (const TypeInfo* base = info.base(); base != nullptr && !base->name().empty()) {
    Register(*base);
  }
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  auto it = _byName.find(fullName);
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string_view> TypeRegistry::Names() const {
  std::vector<std::string_view> names;
  names.reserve(_byName.size());
  for (const auto& [name, info] : _byName) {
    names.push_back(name);
  }
  return names;
}

void RegisterEngineReflectTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
