#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace Zarn::Storage {

// Put on a scene object to keep the user records in the player preferences from the moment the
// object wakes. The game's own code never replaces the default store.
class PrefsStorageConfigurator : public engine::Behaviour {
  ENGINE_COMPONENT(PrefsStorageConfigurator, "Zarn.Storage.PrefsStorageConfigurator");

 public:
  void Awake();
};

}  // namespace Zarn::Storage
