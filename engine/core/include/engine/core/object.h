#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Unique for the life of the process and never reused, so it can key records and logs.
using InstanceId = std::int32_t;

class Object;

namespace detail {

// What a Ref points at. It outlives the object while refs remain, so a ref can tell that its
// object is gone and say which one it was. Counting is not atomic: refs are main-thread only.
struct ObjectHeader {
  Object* object = nullptr;  // null once the object is destroyed
  std::uint32_t count = 1;   // the refs, plus one held by the live object
  InstanceId id = 0;
  std::string epitaph;  // "<Type> '<name>' (id N)", written when the object goes
};

inline void Retain(ObjectHeader* header) noexcept {
  if (header != nullptr) ++header->count;
}

// Out of line on purpose: inlined into code that drops several refs in a row, GCC 12's
// -Wuse-after-free sees the delete and reports a use that the count rules out.
void Release(ObjectHeader* header) noexcept;

}  // namespace detail

// Base of every engine object. The engine owns objects; game code keeps Ref<T> handles.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  InstanceId id() const { return header_->id; }
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // The type's name in messages: "SceneObject", a component's registered or C++ name.
  virtual std::string_view typeName() const { return "Object"; }

  // False once the engine has destroyed the object (its refs then read missing).
  bool isAlive() const { return header_->object != nullptr; }

 protected:
  explicit Object(std::string name = {});
  // A copy is a new object: a fresh id and no refs, with the same name.
  Object(const Object& other);

 private:
  template <class T>
  friend class Ref;
  friend class ObjectLifetime;

  // Makes every ref read missing; memory is freed by the owner afterwards.
  void Orphan();

  detail::ObjectHeader* header_;
  std::string name_;
};

// The engine's hook for ending an object's identity before its memory goes.
class ObjectLifetime {
 public:
  static void Orphan(Object& object) { object.Orphan(); }
  static detail::ObjectHeader* Header(const Object& object) { return object.header_; }
};

}  // namespace engine
