/*
 * Does the part of reaching members by name that needs no template, leaving the static types to
 * the header. Resolve comes first and pairs a registered type with the object's address. FindField
 * turns that pair into a field address, which CheckValueType must accept before the header casts
 * it, while InvokeOn sends a message through the pair. FindCreatable works without an object.
 */
#include "toolkit/reflection/object_extensions.h"

#include <string>

#include "engine/reflect/field_kind.h"

namespace Zarn::Reflection::ObjectExtensions::detail {

Target Resolve(const engine::TypeRegistry& registry, std::type_index dynamicType, void* object) {
  const engine::TypeInfo* type = registry.Find(dynamicType);
  if (type == nullptr) {
    throw engine::ReflectError(
        "the object's type is not registered, so none of its members can "
        "be reached by name");
  }
  return {*type, object};
}

FieldTarget FindField(const Target& target, std::string_view fieldName) {
  void* object = target.object;
  // Goes from the dynamic type towards its bases, so a field of the derived type hides a base
  // field of the same name.
  for (const engine::TypeInfo* level = &target.type; level != nullptr; level = level->base()) {
    if (const engine::FieldInfo* field = level->FindField(fieldName)) {
      return {*field, field->address(object)};
    }
    // The address must move with the level, as a base can lie at an offset within the object. For
    // a field found two bases up, ToBase has run twice.
    if (level->base() != nullptr) object = level->ToBase(object);
  }
  throw engine::ReflectError("type " + target.type.name() + " has no registered field " +
                             std::string(fieldName));
}

void CheckValueType(const Target& target, const engine::FieldInfo& field,
                    const engine::ValueType& valueType) {
  // Compares the descriptors by address, so only the exact type passes and no conversion is tried.
  if (field.type != &valueType) {
    throw engine::ReflectError("field " + field.name + " of " + target.type.name() + " holds " +
                               std::string(engine::FieldKindName(field.kind())) +
                               " values, not the type asked for");
  }
}

const engine::TypeInfo& FindCreatable(const engine::TypeRegistry& registry,
                                      std::string_view typeName, std::size_t argumentCount) {
  const engine::TypeInfo* type = registry.Find(typeName);
  if (type == nullptr) {
    throw engine::ReflectError("no type named " + std::string(typeName) + " is registered");
  }
  if (argumentCount != 0) {
    throw engine::ReflectError("type " + type->name() +
                               " is made by its default constructor only, not with " +
                               std::to_string(argumentCount) + " arguments");
  }
  return *type;
}

void InvokeOn(const Target& target, std::string_view methodName,
              std::span<const engine::MessageArgument> args) {
  if (args.size() > 1) {
    throw engine::ReflectError("registered methods take at most one argument, not " +
                               std::to_string(args.size()));
  }
  // A call without arguments sends a default MessageArgument, so both cases share one SendMessage
  // call.
  const engine::MessageArgument argument = args.empty() ? engine::MessageArgument{} : args[0];
  if (!target.type.SendMessage(target.object, methodName, argument)) {
    throw engine::ReflectError("type " + target.type.name() + " has no registered method " +
                               std::string(methodName));
  }
}

}  // namespace Zarn::Reflection::ObjectExtensions::detail
