#include "engine/graphics/camera.h"

#include <cmath>

#include "camera_renderer.h"
#include "engine/core/transform.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "graphics_state.h"

namespace engine {

Camera::Camera(const Camera& other)
    : Behaviour(other),
      _orthographic(other._orthographic),
      _orthographicSize(other._orthographicSize),
      _fieldOfView(other._fieldOfView),
      _nearClipPlane(other._nearClipPlane),
      _farClipPlane(other._farClipPlane),
      _aspect(other._aspect),
      _clearFlags(other._clearFlags),
      _backgroundColor(other._backgroundColor),
      _cullingMask(other._cullingMask),
      _depth(other._depth),
      _targetTexture(other._targetTexture) {}

Camera::~Camera() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->cameras.Remove(_cameraTicket);
}

void Camera::Describe(TypeBuilder<Camera>& b) {
  b.name("Engine.Camera")
      .field("orthographic", &Camera::_orthographic)
      .field("orthographicSize", &Camera::_orthographicSize)
      .field("fieldOfView", &Camera::_fieldOfView)
      .field("nearClipPlane", &Camera::_nearClipPlane)
      .field("farClipPlane", &Camera::_farClipPlane)
      .field("clearFlags", &Camera::_clearFlags)
      .field("backgroundColor", &Camera::_backgroundColor)
      .field("depth", &Camera::_depth);
}

void Camera::OnEnable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) {
    if (!state->cameras.Contains(_cameraTicket)) _cameraTicket = state->cameras.Add(this);
  }
}

void Camera::OnDisable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->cameras.Remove(_cameraTicket);
}

RenderTexture* Camera::targetTexture() const { return _targetTexture.get(); }

void Camera::SetTargetTexture(RenderTexture* target) { _targetTexture = target; }

int Camera::pixelWidth() const {
  const RenderTexture* target = _targetTexture.get();
  return target != nullptr ? target->width() : Screen::width();
}

int Camera::pixelHeight() const {
  const RenderTexture* target = _targetTexture.get();
  return target != nullptr ? target->height() : Screen::height();
}

float Camera::aspect() const {
  if (_aspect > 0.0f) return _aspect;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vec3 Camera::ViewPoint(float ndcX, float ndcY, float distance) const {
  if (_orthographic) {
    return {ndcX * _orthographicSize * aspect(), ndcY * _orthographicSize, distance};
  }
  const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
  return {ndcX * halfHeight * aspect(), ndcY * halfHeight, distance};
}

Vec3 Camera::WorldToViewportPoint(Vec3 position) const {
  const Transform& t = transform();
  const Vec3 view = Quat::Inverse(t.rotation()) * (position - t.position());
  // The view's half extents at the point's distance give the normalised device coordinates.
  const Vec3 edge = ViewPoint(1.0f, 1.0f, view.z);
  return {(view.x / edge.x + 1.0f) * 0.5f, (view.y / edge.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 position) const {
  const Vec3 viewport = WorldToViewportPoint(position);
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 position) const {
  const Transform& t = transform();
  return t.position() +
         t.rotation() * ViewPoint(position.x * 2.0f - 1.0f, position.y * 2.0f - 1.0f, position.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 position) const {
  return ViewportToWorldPoint({position.x / static_cast<float>(pixelWidth()),
                               position.y / static_cast<float>(pixelHeight()), position.z});
}

Ray Camera::ScreenPointToRay(Vec3 position) const {
  const float ndcX = position.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = position.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const Transform& t = transform();
  const Vec3 nearPoint = t.position() + t.rotation() * ViewPoint(ndcX, ndcY, _nearClipPlane);
  if (_orthographic) return Ray(nearPoint, t.forward());
  return Ray(nearPoint, nearPoint - t.position());
}

void Camera::Render() { CameraRenderer::Render(*this); }

Camera* Camera::main() {
  detail::GraphicsState* state = detail::FindGraphics();
  if (state == nullptr) return nullptr;
  Camera* found = nullptr;
  state->cameras.ForEach([&found](Camera* camera) {
    if (found == nullptr && camera->CompareTag("MainCamera")) found = camera;
  });
  return found;
}

int Camera::allCamerasCount() {
  const detail::GraphicsState* state = detail::FindGraphics();
  return state != nullptr ? static_cast<int>(state->cameras.size()) : 0;
}

}  // namespace engine
