#pragma once

// The objects a parent (or a scene, for its roots) owns, in sibling order. Each object knows its
// place, so it leaves in constant time: it leaves a hole, and the holes close in one pass the next
// time the list is read by index. Walking the list skips holes and never moves anything, so an
// object may be destroyed while its siblings are walked.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

class ChildList {
 public:
  ChildList();
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  ~ChildList();

  // Appends the object as the last sibling.
  void Add(std::unique_ptr<SceneObject> object);
  // Takes the object out; the others keep their order.
  std::unique_ptr<SceneObject> Remove(SceneObject& object);
  // Moves the object to `index` (clamped to the last place).
  void Move(SceneObject& object, std::size_t index);

  std::size_t size() const { return _items.size() - _holes; }
  bool empty() const { return size() == 0; }
  SceneObject& at(std::size_t index) const;
  std::size_t IndexOf(const SceneObject& object) const;

  // Calls fn(SceneObject&) for each object in order, skipping those that left; objects added
  // meanwhile are visited too. fn returns false to stop. Returns false when stopped.
  template <class Fn>
  bool ForEach(Fn&& fn) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
      if (SceneObject* object = _items[i].get(); object != nullptr && !fn(*object)) return false;
    }
    return true;
  }

  // Takes every object out, in order (the list is empty afterwards).
  std::vector<std::unique_ptr<SceneObject>> TakeAll();

 private:
  void Compact() const;

  mutable std::vector<std::unique_ptr<SceneObject>> _items;
  mutable std::size_t _holes = 0;
};

}  // namespace engine
