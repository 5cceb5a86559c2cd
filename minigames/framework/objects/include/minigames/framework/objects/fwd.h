#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Minigames::Components {
class BaseObject;
class AnimatedObject;
class AnimatedCollider2DObject;
class AnimatedButtonObject;
class AnimatedDragObject;
class AnimatedDropObject;
class ICollider2D_Drag;
class ICollider2D_Drop;
class Collider2D_Button;
}  // namespace TuffinWickley::Minigames::Components
