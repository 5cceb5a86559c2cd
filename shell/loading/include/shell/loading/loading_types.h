#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::UI::Loading {

// Registers the loading screens, their creatures and the loading window, so content can place
// them.
void RegisterShellLoadingTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::UI::Loading
