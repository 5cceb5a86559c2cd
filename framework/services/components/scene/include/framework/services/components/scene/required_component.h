#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace Zarn::Core::detail {

// The component of kind T on `self`'s object, or nullptr with an error naming both: these
// components expect content to put what they need beside them.
template <class T>
T* RequiredOnObject(const engine::Component& self, std::string_view needed) {
  T* found = self.GetComponent<T>();
  if (found == nullptr) {
    engine::Log::Error(std::string(self.componentType().name()) + " on '" +
                       self.sceneObject().name() + "' needs " + std::string(needed) +
                       " on its object");
  }
  return found;
}

}  // namespace Zarn::Core::detail
