#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/reflect/message.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

namespace engine {

// The described types of the program, by full type name and by C++ type. Each library fills it
// from its own `Register<Lib>Types(TypeRegistry&)`, called by the program and by test mains;
// nothing registers itself from a static initialiser, since a static library drops such units.
class TypeRegistry {
 public:
  // Registers T (and its named described bases). Registering the same type again is harmless;
  // a name taken by another type, or a type without a name, throws ReflectError.
  template <Describable T>
  const TypeInfo& Register() {
    return Register(TypeInfoOf<T>());
  }
  const TypeInfo& Register(const TypeInfo& info);

  const TypeInfo* Find(std::string_view fullName) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }

  // Registered full names, sorted.
  std::vector<std::string_view> Names() const;
  std::size_t size() const { return _byName.size(); }

  // Calls the message handler `name` on `object` through the registered description of its
  // dynamic type. Returns false when that type is not registered or has no such handler.
  template <class Base>
  requires std::is_polymorphic_v<Base>
  bool SendMessage(Base& object, std::string_view name,
                   const MessageArgument& argument = {}) const {
    const TypeInfo* info = Find(std::type_index(typeid(object)));
    if (info == nullptr) {
      return false;
    }
    void* whole = info->FromBase(static_cast<void*>(&object), std::type_index(typeid(Base)));
    return info->SendMessage(whole, name, argument);
  }

 private:
  std::map<std::string, const TypeInfo*, std::less<>> _byName;
  std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

// The reflect library's own types. It has none yet; the function keeps every library's
// registration entry point in the same shape.
void RegisterEngineReflectTypes(TypeRegistry& registry);

}  // namespace engine
