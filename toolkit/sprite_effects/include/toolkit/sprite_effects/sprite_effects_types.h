#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Fx {

// Registers the scroll, sprite-effect, fur and renderer-group components, so scenes can name
// them and set their fields.
void RegisterToolkitSpriteEffectsTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Fx
