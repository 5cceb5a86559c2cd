/*
 * Turns a drag's screen points into world positions for the dragged object. Pointer events, focus
 * loss, pause and disabling lead to BeginDrag, Drag or EndDrag; the last two move the object
 * before raising their event, so listeners read the new position. BeginDrag records where the
 * object and cursor started, and later moves are computed from that pair, not from the previous
 * move, so errors do not build up. Awake must run before a drag can start.
 */
#include "toolkit/mechanics/drag_drop.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/scene_object_lookup.h"

namespace Zarn::Game::Mechanics {

using engine::Vec3;

void DragDropPosition::Describe(engine::TypeBuilder<DragDropPosition>& b) {
  b.name(std::string(kEngineTypeName));
}

Vec3 DragDropPositionTransform::position() const {
  const engine::Transform* t = _transform.get();
  return t != nullptr ? t->position() : Vec3::zero;
}

void DragDropPositionTransform::SetPosition(Vec3 position) {
  if (engine::Transform* t = _transform.get()) t->SetPosition(position);
}

void DragDrop::Describe(engine::TypeBuilder<DragDrop>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_cameraTag", &DragDrop::_cameraTag)
      .field("_dragDropPosition", &DragDrop::_dragDropPosition);
}

DragDrop::DragDrop(const DragDrop& other)
    : engine::Behaviour(other),
      IOnBeginDrag(other),
      IOnDrag(other),
      IOnEndDrag(other),
      _cameraTag(other._cameraTag),
      _dragDropPosition(other._dragDropPosition) {}

void DragDrop::Awake() {
  _isDragEnabled = enabled();
  _camera = Zarn::Core::SceneObjectLookup::ByTag<engine::Camera>(_cameraTag);
  _ownPosition = std::make_unique<DragDropPositionTransform>(transform());
}

void DragDrop::OnEnable() { _isDragEnabled = true; }

void DragDrop::OnDisable() {
  // Has to come before the flag is cleared: EndDrag returns early when dragging is disabled, so
  // endDrag would not be raised.
  EndRunningDrag();
  _isDragEnabled = false;
}

void DragDrop::OnAppFocus(bool focused) {
  if (!focused) EndRunningDrag();
}

void DragDrop::OnAppPause(bool paused) {
  if (paused) EndRunningDrag();
}

void DragDrop::EndRunningDrag() {
  if (_isDragEnabled && _isDrag) EndDrag(_lastPointerPosition);
}

// Dereferences _ownPosition when no provider is set, so callers must rule out the time before
// Awake; BeginDrag, SetPosition and position() test for it.
IDragDropPosition& DragDrop::Position() const {
  if (DragDropPosition* provider = _dragDropPosition.get()) return *provider;
  return *_ownPosition;
}

const engine::Camera* DragDrop::Camera() {
  if (!_camera) _camera = Zarn::Core::SceneObjectLookup::ByTag<engine::Camera>(_cameraTag);
  if (!_camera && !_missingCameraLogged) {
    _missingCameraLogged = true;
    engine::Log::Error("DragDrop '" + sceneObject().name() + "': no camera on an object tagged '" +
                       _cameraTag + "'; drags are ignored until there is one");
  }
  return _camera.get();
}

void DragDrop::OnBeginDrag(const engine::PointerEvent& event) {
  BeginDrag(Vec3(event.position.x, event.position.y, 0.0f));
}

void DragDrop::OnDrag(const engine::PointerEvent& event) {
  Drag(Vec3(event.position.x, event.position.y, 0.0f));
}

void DragDrop::OnEndDrag(const engine::PointerEvent& event) {
  EndDrag(Vec3(event.position.x, event.position.y, 0.0f));
}

// Intersects the pointer's ray with the plane through _startTransformPosition whose normal is the
// camera's forward. With normal (0,0,1), start z 0, ray origin z -10 and ray direction z 0.8, the
// distance is (0 + 10) / 0.8 = 12.5.
Vec3 DragDrop::GetCursorPosition(Vec3 screenPosition) const {
  const engine::Camera* camera = _camera.get();
  if (camera == nullptr) return _startTransformPosition;
  const Vec3 normal = camera->transform().forward().normalized();
  const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  const float along = Vec3::Dot(normal, ray.direction);
  float distance = 0.0f;  // a ray parallel to the plane stays at its origin
  if (std::fabs(along) >= 8.0f * engine::Mathf::Epsilon) {
    distance = (Vec3::Dot(normal, _startTransformPosition) - Vec3::Dot(normal, ray.origin)) / along;
  }
  return ray.GetPoint(distance);
}

void DragDrop::BeginDrag(Vec3 screenPosition) {
  if (!_isDragEnabled || _ownPosition == nullptr) return;
  if (Camera() == nullptr) return;
  _isDrag = true;
  _lastPointerPosition = screenPosition;
  // Must be set before the next line, since GetCursorPosition places the drag plane through it.
  _startTransformPosition = Position().position();
  _startCursorPosition = GetCursorPosition(screenPosition);
  beginDrag.Invoke({this});
}

void DragDrop::MoveToCursor(Vec3 screenPosition) {
  if (!_camera) return;  // the camera went away during the drag: stay put
  // Keeps the grab offset: an object at x 2 grabbed at x 2.5 has offset -0.5, so a cursor at x 5
  // puts it at 4.5.
  Position().SetPosition(GetCursorPosition(screenPosition) +
                         (_startTransformPosition - _startCursorPosition));
}

void DragDrop::Drag(Vec3 screenPosition) {
  if (!_isDragEnabled || !_isDrag) return;
  _lastPointerPosition = screenPosition;
  MoveToCursor(screenPosition);
  drag.Invoke({this});
}

void DragDrop::EndDrag(Vec3 screenPosition) {
  if (!_isDragEnabled || !_isDrag) return;
  // Cleared before the event goes out, so an endDrag listener that disables this component does
  // not end the same drag twice through OnDisable.
  _isDrag = false;
  _lastPointerPosition = screenPosition;
  MoveToCursor(screenPosition);
  endDrag.Invoke({this});
}

void DragDrop::SetPosition(Vec3 position) {
  if (_ownPosition == nullptr) {
    transform().SetPosition(position);  // not awake yet: its own transform
    return;
  }
  Position().SetPosition(position);
}

Vec3 DragDrop::position() const {
  return _ownPosition != nullptr ? Position().position() : transform().position();
}

}  // namespace Zarn::Game::Mechanics
