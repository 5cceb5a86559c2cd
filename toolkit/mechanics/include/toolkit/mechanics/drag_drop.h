#pragma once

// Makes its object draggable by touch: the object moves on a plane facing the camera through
// the point where the drag began, keeping the offset at which it was grabbed.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec3.h"
#include "toolkit/mechanics/drag_drop_position.h"

namespace Zarn::Game::Mechanics {

class DragDrop;

struct DragDropEventArgs {
  DragDrop* sender = nullptr;
};

using DragDropEvent = engine::Event<DragDropEventArgs>;

class DragDrop : public engine::Behaviour,
                 public engine::IOnBeginDrag,
                 public engine::IOnDrag,
                 public engine::IOnEndDrag {
  ENGINE_COMPONENT(DragDrop, "Zarn.Game.Mechanics.DragDrop");

 public:
  static void Describe(engine::TypeBuilder<DragDrop>& b);

  DragDrop() = default;
  // Copies the settings; the copy has no subscribers and is not dragging.
  DragDrop(const DragDrop& other);

  // The event system's drag events, with the pointer's screen point at z = 0.
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;

  // Screen points with z = 0. Ignored while disabled; Drag and EndDrag also without a drag.
  void BeginDrag(engine::Vec3 screenPosition);
  void Drag(engine::Vec3 screenPosition);
  void EndDrag(engine::Vec3 screenPosition);

  // The world point under the screen point on the drag plane.
  engine::Vec3 GetCursorPosition(engine::Vec3 screenPosition) const;
  // Moves the position provider (the reactions use it after a drop).
  void SetPosition(engine::Vec3 position);
  engine::Vec3 position() const;

  // Relays: raise this object's event with the incoming sender.
  void OnBeginDragRelay(DragDropEventArgs args) { beginDrag.Invoke(args); }
  void OnDragRelay(DragDropEventArgs args) { drag.Invoke(args); }
  void OnEndDragRelay(DragDropEventArgs args) { endDrag.Invoke(args); }

  bool isDrag() const { return _isDrag; }

  DragDropEvent beginDrag;
  DragDropEvent drag;
  DragDropEvent endDrag;

  std::string _cameraTag = "MainCamera";
  // Driven instead of the object's own transform when set.
  engine::Ref<DragDropPosition> _dragDropPosition;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();
  void OnAppFocus(bool focused);
  void OnAppPause(bool paused);

  IDragDropPosition& Position() const;
  // The camera tagged _cameraTag, looked up again while there is none; logs once when missing.
  const engine::Camera* Camera();
  void MoveToCursor(engine::Vec3 screenPosition);
  // Ends a running drag where the pointer was last seen.
  void EndRunningDrag();

  engine::Ref<engine::Camera> _camera;
  std::unique_ptr<DragDropPositionTransform> _ownPosition;
  engine::Vec3 _startTransformPosition;
  engine::Vec3 _startCursorPosition;
  engine::Vec3 _lastPointerPosition;
  bool _isDragEnabled = false;
  bool _isDrag = false;
  bool _missingCameraLogged = false;
};

}  // namespace Zarn::Game::Mechanics
