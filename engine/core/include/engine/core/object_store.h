#pragma once

// Owner of the assets that code makes at run time (textures, render textures, materials, meshes,
// sprites). An object made here lives until Destroy(object) or the engine's shutdown, like any
// scene object; loaded assets belong to the asset system instead. LiveCount lets a test catch an
// asset that was made and never destroyed. Main thread only.

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class ObjectStore {
 public:
  // Makes a T owned by the store. T's constructor may throw; nothing is kept then.
  template <std::derived_from<Object> T, class... Args>
  static T& Create(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& object = *made;
    Adopt(std::move(made));
    return object;
  }
  // Takes ownership of an object made elsewhere (std::invalid_argument for null or dead ones).
  static Object& Adopt(std::unique_ptr<Object> object);

  // Whether the store owns the object: Destroy frees exactly these and the engine's objects.
  static bool Holds(const Object& object);

  // Live objects of type T (or derived from it) that the store owns.
  template <class T>
  static std::size_t LiveCount() {
    return CountMatching(
        [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; });
  }
  static std::size_t size();

 private:
  static std::size_t CountMatching(bool (*matches)(const Object&));
};

}  // namespace engine
