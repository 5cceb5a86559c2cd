/*
 * Answers queries about a described type and runs its operations on untyped pointers. Most lookups
 * that involve inheritance start at this type and climb the base links, so the nearest match wins.
 * Whenever a callback belongs to a base, the object pointer is converted one step at a time on the
 * way up, because each callback expects a pointer to the type that described it.
 */
#include "engine/reflect/type_info.h"

#include <algorithm>
#include <variant>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const { return IsA(other.type()); }

bool TypeInfo::IsA(std::type_index other) const {
  for (const TypeInfo* info = this; info != nullptr; info = info->base()) {
    if (info->type() == other) {
      return true;
    }
  }
  return false;
}

void* TypeInfo::FromBase(void* object, std::type_index baseType) const {
  // Walk up to the base, then apply the downward casts from the base back to this type.
  std::vector<const TypeInfo*> chain;
  const TypeInfo* info = this;
  while (info != nullptr && info->type() != baseType) {
    chain.push_back(info);
    info = info->base();
  }
  if (info == nullptr) {
    throw ReflectError("type " + _name + " does not derive from the given base");
  }
  // For C derived from B derived from A, a request from A collects C, then B. Running it backwards
  // applies B's cast (A to B) and then C's (B to C). If baseType is this type, the chain is empty
  // and the pointer comes back unchanged.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    object = (*it)->_fromBase(object);
  }
  return object;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& field : _fields) {
    if (field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

const StaticFieldInfo* TypeInfo::FindStaticField(std::string_view name) const {
  for (const StaticFieldInfo& field : _staticFields) {
    if (field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

const StaticMethodInfo* TypeInfo::FindStaticMethod(
    std::string_view name, std::span<const std::type_index> parameters) const {
  for (const StaticMethodInfo& method : _staticMethods) {
    // The four-iterator std::equal also compares lengths, so a function taking (int, int) does not
    // match a request for (int).
    if (method.name == name && std::equal(method.parameters.begin(), method.parameters.end(),
                                          parameters.begin(), parameters.end())) {
      return &method;
    }
  }
  return nullptr;
}

ObjectBox TypeInfo::Create() const {
  if (!_create) {
    throw ReflectError("type " + _name + " has no factory");
  }
  // The box carries the type's own destroy function, since a void pointer alone cannot tell how to
  // delete the object.
  return ObjectBox(_create(), _destroy);
}

std::unique_ptr<Object> TypeInfo::CreateObject() const {
  // Checked before Create so that no object is made that could not be converted to Object.
  if (_toObject == nullptr) throw ReflectError("type " + _name + " is not an engine object");
  ObjectBox box = Create();
  // Ownership leaves the box here: from now on the object is deleted through its Object part, not
  // through _destroy.
  return std::unique_ptr<Object>(_toObject(box.release()));
}

Component& TypeInfo::AddComponentTo(SceneObject& owner) const {
  if (_addComponent == nullptr)
    throw ReflectError("type " + _name + " cannot be added as a component");
  return _addComponent(owner);
}

const MessageHandler* TypeInfo::FindMessage(std::string_view name) const {
  for (const TypeInfo* info = this; info != nullptr; info = info->base()) {
    for (const MessageHandler& handler : info->_messages) {
      if (handler.name == name) {
        return &handler;
      }
    }
  }
  return nullptr;
}

namespace {

bool ArgumentFits(MessageParameter parameter, const MessageArgument& argument) {
  // A call without an argument is accepted by every handler, even one that declares a parameter.
  if (std::holds_alternative<std::monostate>(argument)) {
    return true;
  }
  switch (parameter) {
    case MessageParameter::None:
      return true;  // a handler without a parameter ignores what comes with the call
    case MessageParameter::String:
      return std::holds_alternative<std::string>(argument);
    case MessageParameter::Int:
      return std::holds_alternative<int>(argument);
    case MessageParameter::Float:
      return std::holds_alternative<float>(argument);
  }
  return false;
}

}  // namespace

bool TypeInfo::SendMessage(void* object, std::string_view name,
                           const MessageArgument& argument) const {
  for (const TypeInfo* info = this; info != nullptr; info = info->base()) {
    for (const MessageHandler& handler : info->_messages) {
      if (handler.name != name) {
        continue;
      }
      // The nearest handler with the name decides. If it rejects the argument, the call throws
      // instead of trying a base handler of the same name.
      if (!ArgumentFits(handler.parameter, argument)) {
        throw ReflectError("message " + handler.name + " of " + _name +
                           " does not take an argument of that kind");
      }
      handler.invoke(object, argument);
      return true;
    }
    // The next round looks at the base's handlers, so the pointer must move to the base part
    // first. At the root there is nothing to convert to.
    if (info->base() != nullptr) {
      object = info->ToBase(object);
    }
  }
  return false;
}

void TypeInfo::BeforeSerialize(void* object) const {
  RunNearestHook(&TypeInfo::_beforeSerialize, object);
}

void TypeInfo::AfterDeserialize(void* object) const {
  RunNearestHook(&TypeInfo::_afterDeserialize, object);
}

void TypeInfo::RunNearestHook(Hook TypeInfo::*hook, void* object) const {
  for (const TypeInfo* info = this; info != nullptr; info = info->base()) {
    if (info->*hook) {
      (info->*hook)(object);
      // Stopping here keeps base hooks from running as well; a derived hook replaces them.
      return;
    }
    if (info->base() != nullptr) {
      object = info->ToBase(object);
    }
  }
}

}  // namespace engine
