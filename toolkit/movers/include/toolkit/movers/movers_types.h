#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Game::Movers {

// Registers the mover service and its settings, so content can name them and set their fields.
void RegisterToolkitMoversTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Game::Movers
