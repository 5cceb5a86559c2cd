#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::UI::Windows {

// Registers the window base, the modal and the message window, so content can place them.
void RegisterShellWindowsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::UI::Windows
