#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object_table.h"

namespace engine {

// Base of every engine object. The engine owns objects; game code keeps Ref<T> handles. An object
// is made in the current engine (std::logic_error when none exists) and holds a slot of that
// engine's object table until the engine destroys it.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  InstanceId id() const { return _id; }
  virtual const std::string& name() const { return _name; }
  virtual void SetName(std::string name) { _name = std::move(name); }

  // The type's name in messages: "SceneObject", a component's registered or C++ name. The text
  // must have static storage (a literal or a registered type name).
  virtual std::string_view typeName() const { return "Object"; }

  // False once the engine has destroyed the object (its refs then read missing).
  bool isAlive() const { return _table != nullptr && _slot != detail::kNoSlot; }

 protected:
  explicit Object(std::string name = {});
  // A copy is a new object: a fresh id and no refs, with the same name.
  Object(const Object& other);

 private:
  template <class T>
  friend class Ref;
  friend class ObjectLifetime;
  friend class detail::ObjectTable;

  // Makes every ref read missing; memory is freed by the owner afterwards.
  void Orphan();

  detail::ObjectTable* _table = nullptr;
  std::uint32_t _slot = detail::kNoSlot;
  InstanceId _id = 0;
  std::string _name;
};

// The engine's hook for ending an object's identity before its memory goes.
class ObjectLifetime {
 public:
  static void Orphan(Object& object) { object.Orphan(); }
};

}  // namespace engine
