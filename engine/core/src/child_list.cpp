/*
 * Keeps scene objects in sibling order and owns them. Each object stores its own slot in
 * `_siblingIndex`, so Remove and IndexOf need no search. Taking one out of the middle leaves an
 * empty slot counted in `_holes`, and whatever works by position calls Compact first to close the
 * gaps.
 */
#include "engine/core/child_list.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"

namespace engine {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

void ChildList::Add(std::unique_ptr<SceneObject> object) {
  object->_siblingIndex = static_cast<std::uint32_t>(_items.size());
  _items.push_back(std::move(object));
}

std::unique_ptr<SceneObject> ChildList::Remove(SceneObject& object) {
  // The stored index is trusted only after the slot is seen to hold this very object; an object
  // from another list may carry an index that fits here.
  const std::size_t at = object._siblingIndex;
  if (at >= _items.size() || _items[at].get() != &object) {
    throw std::logic_error("'" + object.name() + "' is not in this list of children");
  }
  std::unique_ptr<SceneObject> owned = std::move(_items[at]);
  if (at + 1 == _items.size()) {
    _items.pop_back();  // the last one leaves no hole
  } else {
    ++_holes;
  }
  return owned;
}

void ChildList::Move(SceneObject& object, std::size_t index) {
  Compact();
  const std::size_t from = object._siblingIndex;
  const std::size_t to = std::min(index, _items.size() - 1);
  if (from == to) return;
  auto owned = std::move(_items[from]);
  _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(from));
  _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
  // Only the slots between the two places shifted: a move from 3 to 1 renumbers 1, 2 and 3.
  const std::size_t first = std::min(from, to);
  const std::size_t last = std::max(from, to);
  for (std::size_t i = first; i <= last; ++i)
    _items[i]->_siblingIndex = static_cast<std::uint32_t>(i);
}

SceneObject& ChildList::at(std::size_t index) const {
  Compact();
  if (index >= _items.size())
    throw std::out_of_range("child " + std::to_string(index) + " does not exist");
  return *_items[index];
}

// An object that is not here gives the item count, one past the last valid index.
std::size_t ChildList::IndexOf(const SceneObject& object) const {
  Compact();
  const std::size_t at = object._siblingIndex;
  return at < _items.size() && _items[at].get() == &object ? at : _items.size();
}

std::vector<std::unique_ptr<SceneObject>> ChildList::TakeAll() {
  Compact();
  std::vector<std::unique_ptr<SceneObject>> all;
  all.swap(_items);
  return all;
}

// Slides the remaining objects down in order and renumbers them: A, hole, C becomes A, C, with C's
// index going from 2 to 1.
void ChildList::Compact() const {
  if (_holes == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (!_items[i]) continue;
    if (kept != i) _items[kept] = std::move(_items[i]);
    _items[kept]->_siblingIndex = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  _items.resize(kept);
  _holes = 0;
}

}  // namespace engine
