#pragma once

// The copies singleton binders keep, one per binder type, held by the engine (CoreModule), so a
// new engine starts without any.

#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Zarn::Core::Patterns::detail {

struct SingletonInstances {
  // The engine's state; std::logic_error when CoreModule is not installed.
  static SingletonInstances& Get();

  std::unordered_map<std::type_index, engine::Ref<engine::Component>> byBinder;
};

}  // namespace Zarn::Core::Patterns::detail
