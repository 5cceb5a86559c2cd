/*
 * Switches a piece on or off through its whole scene object, and offers an Initialize that ignores
 * its arguments.
 */
#include "minigames/framework/objects/base_object.h"

#include "engine/core/scene_object.h"

namespace TuffinWickley::Minigames::Components {

void BaseObject::Describe(engine::TypeBuilder<BaseObject>& b) {
  b.name(std::string(kEngineTypeName));
}

void BaseObject::Initialize(std::span<const std::any> /*args*/) {}

void BaseObject::SetActive(bool active) { sceneObject().SetActive(active); }

}  // namespace TuffinWickley::Minigames::Components
