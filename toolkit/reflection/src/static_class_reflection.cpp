/*
 * Looks up a type's static members by name and passes their values as std::any. Create stores the
 * lookup result even when it is null, and Type turns that null into an error on first use. Invoke
 * goes through Type directly, while reads and writes of fields and properties go through Field,
 * which calls Type itself. Properties and fields therefore share one lookup and differ only in the
 * wording of errors.
 */
#include "toolkit/reflection/static_class_reflection.h"

#include <cstddef>
#include <typeindex>
#include <vector>

#include "engine/reflect/field_kind.h"

namespace Zarn::Reflection {

StaticClassReflection StaticClassReflection::Create(const engine::TypeRegistry& registry,
                                                    std::string_view moduleName,
                                                    std::string_view typeName) {
  // The names are copied into strings because errors raised long after this call still quote them,
  // when the caller's views may be gone.
  return {registry.Find(typeName), std::string(typeName), std::string(moduleName)};
}

const engine::TypeInfo& StaticClassReflection::Type() const {
  if (_type == nullptr) {
    throw engine::ReflectError("no type named " + _typeName + " of module " + _moduleName +
                               " is registered, so none of its members can be reached by name");
  }
  return *_type;
}

std::any StaticClassReflection::Invoke(std::string_view methodName,
                                       std::span<const std::any> args) const {
  const engine::TypeInfo& type = Type();
  std::vector<std::type_index> parameters;
  parameters.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An empty std::any reports the type void, which would otherwise go into the signature and end
    // in a misleading "no such method" error.
    if (!args[i].has_value()) {
      throw engine::ReflectError("argument " + std::to_string(i) + " of " + _typeName + "." +
                                 std::string(methodName) + " has no value, so it has no type");
    }
    // The match is on exact types: a std::any made from a string literal holds const char*, so it
    // does not find a function taking std::string.
    parameters.emplace_back(args[i].type());
  }
  const engine::StaticMethodInfo* method = type.FindStaticMethod(methodName, parameters);
  if (method == nullptr) {
    throw engine::ReflectError("type " + _typeName + " has no registered static method " +
                               std::string(methodName) + " taking those " +
                               std::to_string(args.size()) + " arguments");
  }
  return method->invoke(args);
}

const engine::StaticFieldInfo& StaticClassReflection::Field(std::string_view name,
                                                            std::string_view what) const {
  const engine::StaticFieldInfo* field = Type().FindStaticField(name);
  if (field == nullptr) {
    throw engine::ReflectError("type " + _typeName + " has no registered static " +
                               std::string(what) + " " + std::string(name));
  }
  return *field;
}

void StaticClassReflection::Write(std::string_view name, std::string_view what,
                                  const std::any& value) const {
  const engine::StaticFieldInfo& field = Field(name, what);
  // Set reports a refused value by returning false; without this check the write would be lost
  // silently.
  if (!field.Set(value)) {
    throw engine::ReflectError(
        "static " + std::string(what) + " " + field.name + " of " + _typeName + " holds " +
        std::string(engine::FieldKindName(field.kind())) + " values, not the value given");
  }
}

void StaticClassReflection::SetProperty(std::string_view propertyName,
                                        const std::any& value) const {
  Write(propertyName, "property", value);
}

std::any StaticClassReflection::GetField(std::string_view fieldName) const {
  return Field(fieldName, "field").Get();
}

void StaticClassReflection::SetField(std::string_view fieldName, const std::any& value) const {
  Write(fieldName, "field", value);
}

}  // namespace Zarn::Reflection
