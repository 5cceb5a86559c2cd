#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the saves controller and its base, so content can name the controller and
// injection the base.
void RegisterShellSavesTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
