#pragma once

#include <any>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/reflect/reflect_error.h"
#include "engine/reflect/static_member_info.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"

namespace Zarn::Reflection {

// Reaching the static members of one type by name at run time: its static functions, and its
// static fields and properties (a property is described as the variable behind it). Only what a
// library registered with the engine's type registry can be reached; no code is ever loaded by
// name. Member visibility does not matter; registration does.
//
// Values travel as std::any. Every failure throws engine::ReflectError: a type or member that is
// not registered, an argument without a value, arguments that no registered function of that name
// takes, a value of another type than the field's. What a called function throws propagates.
class StaticClassReflection {
 public:
  // Wraps the registered type with the full name `typeName`. Code modules are not loaded: every
  // reachable type is in the registry already, so `moduleName` (the module the type was built
  // into) only names it in errors. When no such type is registered the wrapper holds none and
  // every call on it fails.
  static StaticClassReflection Create(const engine::TypeRegistry& registry,
                                      std::string_view moduleName, std::string_view typeName);

  // The wrapped type, or nullptr.
  const engine::TypeInfo* type() const { return _type; }

  // Calls the static function `methodName` whose parameter types are exactly the arguments'
  // types, in order; its result, or an empty std::any for a function without one.
  std::any Invoke(std::string_view methodName, std::span<const std::any> args = {}) const;

  // The static property's value; T must be its type.
  template <class T>
  T GetProperty(std::string_view propertyName) const {
    const std::any value = Field(propertyName, "property").Get();
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    throw engine::ReflectError("static property " + std::string(propertyName) + " of " + _typeName +
                               " does not hold the type asked for");
  }
  void SetProperty(std::string_view propertyName, const std::any& value) const;
  std::any GetField(std::string_view fieldName) const;
  void SetField(std::string_view fieldName, const std::any& value) const;

 private:
  StaticClassReflection(const engine::TypeInfo* type, std::string typeName, std::string moduleName)
      : _type(type), _typeName(std::move(typeName)), _moduleName(std::move(moduleName)) {}

  const engine::TypeInfo& Type() const;
  const engine::StaticFieldInfo& Field(std::string_view name, std::string_view what) const;
  void Write(std::string_view name, std::string_view what, const std::any& value) const;

  const engine::TypeInfo* _type;
  std::string _typeName;
  std::string _moduleName;
};

}  // namespace Zarn::Reflection
