#include "engine/core/child_list.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"

namespace engine {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

void ChildList::Add(std::unique_ptr<SceneObject> object) {
  object->siblingIndex_ = static_cast<std::uint32_t>(items_.size());
  items_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> ChildList::Remove(SceneObject& object) {
  const std::size_t at = object.siblingIndex_;
  if (at >= items_.size() || items_[at].get() != &object) {
    throw std::logic_error("'" + object.name() + "' is not in this list of children");
  }
  std::unique_ptr<SceneObject> owned = std::move(items_[at]);
  if (at + 1 == items_.size()) {
    items_.pop_back();  // the last one leaves no hole
  } else {
    ++holes_;
  }
  return owned;
}

void ChildList::Move(SceneObject& object, std::size_t index) {
  Compact();
  const std::size_t from = object.siblingIndex_;
  const std::size_t to = std::min(index, items_.size() - 1);
  if (from == to) return;
  auto owned = std::move(items_[from]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
  const std::size_t first = std::min(from, to);
  const std::size_t last = std::max(from, to);
  for (std::size_t i = first; i <= last; ++i)
    items_[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
}

SceneObject& ChildList::at(std::size_t index) const {
  Compact();
  if (index >= items_.size())
    throw std::out_of_range("child " + std::to_string(index) + " does not exist");
  return *items_[index];
}

std::size_t ChildList::IndexOf(const SceneObject& object) const {
  Compact();
  const std::size_t at = object.siblingIndex_;
  return at < items_.size() && items_[at].get() == &object ? at : items_.size();
}

std::vector<std::unique_ptr<SceneObject>> ChildList::TakeAll() {
  Compact();
  std::vector<std::unique_ptr<SceneObject>> all;
  all.swap(items_);
  return all;
}

void ChildList::Compact() const {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    if (kept != i) items_[kept] = std::move(items_[i]);
    items_[kept]->siblingIndex_ = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  items_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
