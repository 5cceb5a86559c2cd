#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/reflect/field_info.h"
#include "engine/reflect/inject_method.h"
#include "engine/reflect/message.h"
#include "engine/reflect/reflect_error.h"
#include "engine/reflect/static_member_info.h"

namespace engine {

template <class T>
class TypeBuilder;
class Object;
class Component;
class SceneObject;

// An object made by a type's factory, destroyed as the type it was made as.
using ObjectBox = std::unique_ptr<void, void (*)(void*)>;

// The description of one type: its name, base, own fields, factory, message handlers,
// serialisation hooks and its static fields and functions. Built once per type from its Describe
// function (TypeInfoOf<T>()).
// Pointers passed to its operations point at an object of exactly this type.
class TypeInfo {
 public:
  explicit TypeInfo(std::type_index type) : _type(type) {}

  const std::string& name() const { return _name; }
  std::type_index type() const { return _type; }

  // Base type, or nullptr. Bases come before the derived type's own fields when serialising.
  const TypeInfo* base() const { return _base ? &_base() : nullptr; }
  void* ToBase(void* object) const { return _toBase(object); }
  const void* ToBase(const void* object) const { return _toBase(const_cast<void*>(object)); }
  // True when this type is `other` or derives from it through described bases.
  bool IsA(const TypeInfo& other) const;
  bool IsA(std::type_index other) const;
  // Turns a pointer to the described base `baseType` of an object of this type into a pointer
  // to the whole object. Throws ReflectError when `baseType` is not in the base chain.
  void* FromBase(void* object, std::type_index baseType) const;

  // Own fields in declaration order, without the base's.
  std::span<const FieldInfo> fields() const { return _fields; }
  // Own field by name, or nullptr.
  const FieldInfo* FindField(std::string_view name) const;

  bool canCreate() const { return static_cast<bool>(_create); }
  // A new default-constructed object. Throws ReflectError when the type has no factory.
  ObjectBox Create() const;
  // A new object as a pointer to one of its described bases (or itself); the base must have a
  // virtual destructor.
  template <class Base>
  std::unique_ptr<Base> CreateAs() const;

  // Engine objects: types derived from engine::Object (configuration assets, components).
  bool isObject() const { return _toObject != nullptr; }
  // The object part of `object` (a pointer to this type); nullptr for a type that is no Object.
  Object* AsObject(void* object) const {
    return _toObject != nullptr ? _toObject(object) : nullptr;
  }
  // `object` as a pointer to this type, or nullptr when it is not one (or this type is no Object).
  void* FromObject(Object& object) const {
    return _fromObject != nullptr ? _fromObject(object) : nullptr;
  }
  // A new default-constructed engine object; ReflectError when the type is no Object or has no
  // factory.
  std::unique_ptr<Object> CreateObject() const;

  // Components that content can add: default-constructible component types.
  bool canAddComponent() const { return _addComponent != nullptr; }
  // Adds a new component of this type to `owner` (its Awake runs when `owner` is active).
  // ReflectError when the type cannot be added.
  Component& AddComponentTo(SceneObject& owner) const;

  // Own inject methods in the order they were described, without the base's.
  std::span<const InjectMethod> injectMethods() const { return _injectMethods; }

  std::span<const MessageHandler> messages() const { return _messages; }
  // The handler `name` of this type or its nearest base that has one; nullptr when none has.
  const MessageHandler* FindMessage(std::string_view name) const;
  // Calls the handler `name` on `object`. Returns false when no handler has that name. Throws
  // ReflectError when `argument` holds a kind the handler does not take.
  bool SendMessage(void* object, std::string_view name, const MessageArgument& argument = {}) const;

  // Static members of this type itself (a base's are its own business), in declaration order.
  std::span<const StaticFieldInfo> staticFields() const { return _staticFields; }
  const StaticFieldInfo* FindStaticField(std::string_view name) const;
  std::span<const StaticMethodInfo> staticMethods() const { return _staticMethods; }
  // The static function `name` taking exactly these parameter types, or nullptr.
  const StaticMethodInfo* FindStaticMethod(std::string_view name,
                                           std::span<const std::type_index> parameters) const;

  // Serialisation hooks: the nearest hook in the base chain runs, once.
  void BeforeSerialize(void* object) const;
  void AfterDeserialize(void* object) const;

 private:
  template <class T>
  friend class TypeBuilder;

  using Hook = std::function<void(void*)>;
  // Runs the first `hook` set along the base chain, on that type's part of `object`.
  void RunNearestHook(Hook TypeInfo::*hook, void* object) const;

  std::string _name;
  std::type_index _type;
  const TypeInfo& (*_base)() = nullptr;
  void* (*_toBase)(void*) = nullptr;
  void* (*_fromBase)(void*) = nullptr;
  std::vector<FieldInfo> _fields;
  std::function<void*()> _create;
  void (*_destroy)(void*) = nullptr;
  std::vector<MessageHandler> _messages;
  std::vector<StaticFieldInfo> _staticFields;
  std::vector<StaticMethodInfo> _staticMethods;
  std::vector<InjectMethod> _injectMethods;
  Object* (*_toObject)(void*) = nullptr;
  void* (*_fromObject)(Object&) = nullptr;
  Component& (*_addComponent)(SceneObject&) = nullptr;
  Hook _beforeSerialize;
  Hook _afterDeserialize;
};

template <class T>
const TypeInfo& TypeInfoOf();

template <class Base>
std::unique_ptr<Base> TypeInfo::CreateAs() const {
  static_assert(std::has_virtual_destructor_v<Base>,
                "CreateAs needs a base that is deleted through a virtual destructor");
  if (!IsA(typeid(Base))) {
    throw ReflectError("type " + _name + " does not derive from the requested base");
  }
  ObjectBox box = Create();
  void* object = box.release();
  for (const TypeInfo* info = this; info->type() != std::type_index(typeid(Base));
       info = info->base()) {
    object = info->ToBase(object);
  }
  return std::unique_ptr<Base>(static_cast<Base*>(object));
}

}  // namespace engine
