#pragma once

namespace engine {
class TypeRegistry;
}

namespace TuffinWickley::Menu::Sources {

// The menu scene's controller and its section views.
void RegisterShellMenuTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Menu::Sources
