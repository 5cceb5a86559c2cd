/*
 * Registers the window types with the engine's type registry, with Window ahead of the modal and
 * message windows that describe it as their base.
 */
#include "shell/windows/windows_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/windows/message_window.h"
#include "shell/windows/modal_window.h"
#include "shell/windows/window.h"

namespace TuffinWickley::UI::Windows {

void RegisterShellWindowsTypes(engine::TypeRegistry& registry) {
  registry.Register<Window>();
  registry.Register<ModalWindow>();
  registry.Register<MessageWindow>();
}

}  // namespace TuffinWickley::UI::Windows
