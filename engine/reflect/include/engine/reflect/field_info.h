#pragma once

#include <functional>
#include <string>

#include "engine/reflect/field_kind.h"
#include "engine/reflect/value_type.h"

namespace engine {

// One described field of a type, in declaration order.
struct FieldInfo {
  std::string name;
  FieldFlags flags = FieldFlags::Default;
  const ValueType* type = nullptr;
  // The field's address inside `object`, which points at the type that described the field.
  std::function<void*(void* object)> address;

  FieldKind kind() const { return type->kind; }
  bool serialized() const { return HasFlag(flags, FieldFlags::Serialized); }
  bool editor() const { return HasFlag(flags, FieldFlags::Editor); }
  const void* addressIn(const void* object) const {
    // The accessor only computes an address; it never writes through it.
    return address(const_cast<void*>(object));
  }
};

}  // namespace engine
