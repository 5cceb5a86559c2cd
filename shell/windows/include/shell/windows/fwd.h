#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace TuffinWickley::UI::Windows {
enum class WindowType : std::int32_t;
class Window;
class ModalWindow;
struct ModalWindowArgs;
class MessageWindow;
struct MessageWindowArgs;
}  // namespace TuffinWickley::UI::Windows
