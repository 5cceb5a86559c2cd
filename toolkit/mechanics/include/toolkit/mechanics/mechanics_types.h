#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Game::Mechanics {

// Registers the drag-and-drop components and their reactions, so content can name them and set
// their fields.
void RegisterToolkitMechanicsTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Game::Mechanics
