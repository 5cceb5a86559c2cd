#pragma once

#include <any>
#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/reflect/field_kind.h"
#include "engine/reflect/value_type.h"

namespace engine {

// A described static variable of a type (a static property is described as the variable behind
// it). Reached through its address, typed as instance fields are, or as std::any.
struct StaticFieldInfo {
  std::string name;
  FieldFlags flags = FieldFlags::Default;
  const ValueType* type = nullptr;
  std::type_index cppType = typeid(void);
  void* address = nullptr;
  std::any (*read)(const void* address) = nullptr;
  // False, and nothing written, unless `value` holds exactly cppType.
  bool (*write)(void* address, const std::any& value) = nullptr;

  FieldKind kind() const { return type->kind; }
  std::any Get() const { return read(address); }
  bool Set(const std::any& value) const { return write(address, value); }
};

// A described static function of a type. Several may share a name when their parameter types
// differ; a call picks the one whose parameter types are exactly the arguments' types.
struct StaticMethodInfo {
  std::string name;
  // The parameters' value types, references and const removed.
  std::vector<std::type_index> parameters;
  std::type_index result = typeid(void);
  // Calls the function with arguments of exactly `parameters`, in order; the result, or an
  // empty std::any for a function without one. Whatever the function throws propagates.
  std::function<std::any(std::span<const std::any> arguments)> invoke;
};

}  // namespace engine
