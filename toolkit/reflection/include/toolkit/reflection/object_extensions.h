#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/reflect/message.h"
#include "engine/reflect/reflect_error.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"

// Reaching the members of objects by name at run time. Only what a library registered with the
// engine's type registry can be reached: types by full name, their factories, fields and message
// handlers. Nothing is loaded by name and no other code can be called this way. Member visibility
// does not matter; registration does.
//
// Every failure throws engine::ReflectError: a type or member that is not registered, a value or
// argument of the wrong type, arguments that no registered constructor or method takes.
namespace Zarn::Reflection::ObjectExtensions {

namespace detail {

// An object as its registered dynamic type sees it.
struct Target {
  const engine::TypeInfo& type;
  void* object;
};

Target Resolve(const engine::TypeRegistry& registry, std::type_index dynamicType, void* object);

// The field's address in the object; the field may be declared by a described base.
struct FieldTarget {
  const engine::FieldInfo& field;
  void* address;
};

FieldTarget FindField(const Target& target, std::string_view fieldName);

// Throws unless the field holds values of `valueType`.
void CheckValueType(const Target& target, const engine::FieldInfo& field,
                    const engine::ValueType& valueType);

const engine::TypeInfo& FindCreatable(const engine::TypeRegistry& registry,
                                      std::string_view typeName, std::size_t argumentCount);

void InvokeOn(const Target& target, std::string_view methodName,
              std::span<const engine::MessageArgument> args);

template <class T>
Target ResolveInstance(const engine::TypeRegistry& registry, T& instance) {
  using Plain = std::remove_const_t<T>;
  Plain& object = const_cast<Plain&>(instance);
  if constexpr (std::is_polymorphic_v<Plain>) {
    // The whole object, whatever base the caller holds it by.
    return Resolve(registry, std::type_index(typeid(object)), dynamic_cast<void*>(&object));
  } else {
    return Resolve(registry, std::type_index(typeid(Plain)), static_cast<void*>(&object));
  }
}

template <class Value>
Value& FieldOf(const engine::TypeRegistry& registry, const auto& instance,
               std::string_view fieldName) {
  static_assert(engine::kReflectable<Value>, "fields hold only the registry's value types");
  const Target target = ResolveInstance(registry, instance);
  const FieldTarget found = FindField(target, fieldName);
  CheckValueType(target, found.field, engine::ValueTypeOf<Value>());
  return *static_cast<Value*>(found.address);
}

}  // namespace detail

// A new object of the registered type named `typeName`, held by its described base `Base` (which
// has a virtual destructor). Registered types are made by their default constructor only, so
// `args` must be empty.
template <class Base>
std::unique_ptr<Base> Create(const engine::TypeRegistry& registry, std::string_view typeName,
                             std::span<const engine::MessageArgument> args = {}) {
  return detail::FindCreatable(registry, typeName, args.size()).template CreateAs<Base>();
}

// Calls the message handler `methodName` of the object's dynamic type, or the nearest one of its
// described bases, with no argument or one.
template <class T>
void Invoke(const engine::TypeRegistry& registry, T& instance, std::string_view methodName,
            std::span<const engine::MessageArgument> args = {}) {
  detail::InvokeOn(detail::ResolveInstance(registry, instance), methodName, args);
}

// A copy of the registered field `fieldName` of the object's dynamic type or its described
// bases; Value must be the field's own type.
template <class Value, class T>
Value GetField(const engine::TypeRegistry& registry, const T& instance,
               std::string_view fieldName) {
  return detail::FieldOf<Value>(registry, instance, fieldName);
}

template <class Value, class T>
void SetField(const engine::TypeRegistry& registry, T& instance, std::string_view fieldName,
              const Value& value) {
  detail::FieldOf<Value>(registry, instance, fieldName) = value;
}

// The registry describes an object's data only as fields, which the engine's animation curves
// address as properties too; a property is the registered field of that name.
template <class Value, class T>
Value GetProperty(const engine::TypeRegistry& registry, const T& instance,
                  std::string_view propertyName) {
  return GetField<Value>(registry, instance, propertyName);
}

template <class Value, class T>
void SetProperty(const engine::TypeRegistry& registry, T& instance, std::string_view propertyName,
                 const Value& value) {
  SetField(registry, instance, propertyName, value);
}

}  // namespace Zarn::Reflection::ObjectExtensions
