#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/reflect/field_kind.h"

namespace engine {

class TypeInfo;
class Object;

// How to reach a value of one C++ type through an untyped pointer. Scalars and math values are
// read by casting to the type their kind names; the other kinds carry the operations they need.
// Instances are compile-time constants (see ValueTypeOf in type_builder.h).
struct ValueType {
  FieldKind kind = FieldKind::Bool;

  // Enum and UInt32: the value as an integer, and a write that fails when the integer does not
  // fit the underlying type.
  std::int64_t (*readInteger)(const void* value) = nullptr;
  bool (*writeInteger)(void* value, std::int64_t integer) = nullptr;

  // Struct: the description of the record.
  const TypeInfo& (*record)() = nullptr;

  // Vector and Array: the element type and element access. `reset` (vectors only) replaces the
  // contents with `count` default-constructed elements.
  const ValueType& (*element)() = nullptr;
  std::size_t (*count)(const void* value) = nullptr;
  void (*reset)(void* value, std::size_t count) = nullptr;
  void* (*at)(void* value, std::size_t index) = nullptr;
  const void* (*atConst)(const void* value, std::size_t index) = nullptr;

  // ObjectRef: the live object the ref names (nullptr when missing or not set); a write that
  // fails, changing nothing, when the object is not of the ref's type (nullptr clears the ref);
  // the readable name of the ref's type, for messages.
  Object* (*readRef)(const void* value) = nullptr;
  bool (*writeRef)(void* value, Object* target) = nullptr;
  const std::string& (*refTargetName)() = nullptr;
};

}  // namespace engine
