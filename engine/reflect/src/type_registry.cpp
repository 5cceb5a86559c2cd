#include "engine/reflect/type_registry.h"

namespace engine {

const TypeInfo& TypeRegistry::Register(const TypeInfo& info) {
  if (info.name().empty()) {
    throw ReflectError("a registered type needs a full name");
  }
  auto named = byName_.find(info.name());
  if (named != byName_.end()) {
    if (named->second != &info) {
      throw ReflectError("type name " + info.name() + " is already taken by another type");
    }
    return info;
  }
  byName_.emplace(info.name(), &info);
  byType_[info.type()] = &info;
  if (const TypeInfo* base = info.base(); base != nullptr && !base->name().empty()) {
    Register(*base);
  }
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  auto it = byName_.find(fullName);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string_view> TypeRegistry::Names() const {
  std::vector<std::string_view> names;
  names.reserve(byName_.size());
  for (const auto& [name, info] : byName_) {
    names.push_back(name);
  }
  return names;
}

void RegisterEngineReflectTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
