/*
 * Maps points between the world and screen pixels by way of normalised device coordinates, which
 * run from -1 to 1 across the view. ViewPoint holds the projection for both directions: going to
 * the screen divides by its half extents, coming back scales by them.
 */
#include "engine/graphics/camera.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/graphics/screen.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace engine {

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vec3 Camera::ViewPoint(float ndcX, float ndcY, float distance) const {
  if (_orthographic) {
    return {ndcX * _orthographicSize * aspect(), ndcY * _orthographicSize, distance};
  }
  // The field of view is vertical, so half of it gives the half height: 60 degrees at distance 10
  // gives tan(30°) * 10, about 5.77.
  const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
  return {ndcX * halfHeight * aspect(), ndcY * halfHeight, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 position) const {
  const Transform& t = transform();
  const Vec3 view = Quat::Inverse(t.rotation()) * (position - t.position());
  // The view's half extents at the point's distance give the normalised device coordinates.
  const Vec3 edge = ViewPoint(1.0f, 1.0f, view.z);
  const float ndcX = view.x / edge.x;
  const float ndcY = view.y / edge.y;
  // The z returned is the depth along the view, the same value ScreenToWorldPoint expects as its
  // z.
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 position) const {
  // On a screen 800 pixels wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5.
  const float ndcX = position.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = position.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const Transform& t = transform();
  return t.position() + t.rotation() * ViewPoint(ndcX, ndcY, position.z);
}

Ray Camera::ScreenPointToRay(Vec3 position) const {
  const float ndcX = position.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = position.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const Transform& t = transform();
  const Vec3 nearPoint = t.position() + t.rotation() * ViewPoint(ndcX, ndcY, _nearClipPlane);
  // Orthographic rays are all parallel to the view direction; perspective ones fan out from the
  // eye through the near plane.
  if (_orthographic) return Ray(nearPoint, t.forward());
  return Ray(nearPoint, nearPoint - t.position());
}

}  // namespace engine
