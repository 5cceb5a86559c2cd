#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Fx::Sprites::Coloring {

// Registers the coloring creation settings, so they can be authored as a configuration asset.
void RegisterToolkitColoringTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Fx::Sprites::Coloring
