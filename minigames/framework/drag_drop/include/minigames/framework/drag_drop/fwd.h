#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Minigames::Components {
template <class... Args>
class DropCheck;
class ICollider2D_MultiDrop;
class ICollider2D_MultiDropTarget;
class Collider2D_DragAndDrop;
class Collider2D_DragAndCloneDrop;
class Collider2D_DragAndMultiDrop;
class Collider2D_Drag;
namespace detail {
class DragGrip;
}  // namespace detail
}  // namespace TuffinWickley::Minigames::Components
