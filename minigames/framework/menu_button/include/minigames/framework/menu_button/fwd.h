#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Minigames::Components {
class MinigameMenuButton;
}  // namespace TuffinWickley::Minigames::Components
