#pragma once

namespace TuffinWickley::Minigames::Components {

class ICollider2D_Drop;

// The contract of a draggable piece, called by the drag-and-drop managers. An implementer is a
// component on the same scene object as the piece's 2D collider; the managers find it there.
// `wrong` is true when the piece was released over at least one target that refused it.
class ICollider2D_Drag {
 public:
  virtual void OnPointerBeginDrag() = 0;
  virtual void OnPointerDragBeforeCancel(bool wrong) = 0;
  virtual void OnPointerDragCancel(bool wrong) = 0;
  virtual void OnPointerDragBeforeComplete(ICollider2D_Drop& drop) = 0;
  virtual void OnPointerDragComplete(ICollider2D_Drop& drop) = 0;

 protected:
  ~ICollider2D_Drag() = default;
};

// The contract of a drop target; the same placement rule.
class ICollider2D_Drop {
 public:
  virtual void OnPointerDrop(ICollider2D_Drag& drag) = 0;

 protected:
  ~ICollider2D_Drop() = default;
};

}  // namespace TuffinWickley::Minigames::Components
