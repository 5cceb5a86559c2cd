#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Fx::Sprites::SdfPipeline {

// Registers the distance-field pre-processors and the creation configuration, so their settings
// can be authored as configuration assets.
void RegisterToolkitSdfTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Fx::Sprites::SdfPipeline
