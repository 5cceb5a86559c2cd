/*
 * Hands run-time assets to the world's stored map, which owns them by address until they are
 * destroyed, and answers queries about that map.
 */
#include "engine/core/object_store.h"

#include <stdexcept>

#include "lifecycle.h"

namespace engine {

Object& ObjectStore::Adopt(std::unique_ptr<Object> object) {
  if (object == nullptr || !object->isAlive()) {
    throw std::invalid_argument("ObjectStore::Adopt needs a live object");
  }
  // Taken before the pointer is moved into the map, because the parameter can no longer be used to
  // reach the object afterwards.
  Object& adopted = *object;
  auto& stored = detail::State().stored;
  const auto [at, added] = stored.try_emplace(&adopted, std::move(object));
  if (!added) throw std::logic_error("ObjectStore::Adopt: the store owns this object already");
  return adopted;
}

bool ObjectStore::Holds(const Object& object) { return detail::State().stored.contains(&object); }

std::size_t ObjectStore::size() { return detail::State().stored.size(); }

std::size_t ObjectStore::CountMatching(bool (*matches)(const Object&)) {
  std::size_t count = 0;
  for (const auto& [key, object] : detail::State().stored) {
    if (matches(*object)) ++count;
  }
  return count;
}

}  // namespace engine
