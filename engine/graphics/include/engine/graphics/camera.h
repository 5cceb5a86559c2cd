#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/ray.h"
#include "engine/math/vec3.h"

namespace engine {

// A view into the world through the full screen. The camera looks along its transform's forward
// (+z in its own space); its transform's scale is ignored. Screen points are in pixels from the
// bottom-left corner, with z the distance in front of the camera along its forward.
class Camera : public Behaviour {
  ENGINE_COMPONENT(Camera, "Engine.Camera");

 public:
  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // The vertical field of view in degrees (perspective).
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float nearClipPlane() const { return _nearClipPlane; }
  void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
  float farClipPlane() const { return _farClipPlane; }
  void SetFarClipPlane(float distance) { _farClipPlane = distance; }

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the screen.
  float aspect() const;

  Vec3 WorldToScreenPoint(Vec3 position) const;
  Vec3 ScreenToWorldPoint(Vec3 position) const;
  // From the near plane through the screen point (its z is not used).
  Ray ScreenPointToRay(Vec3 position) const;

 private:
  // The camera-space point for normalised device x and y at a distance along the forward.
  Vec3 ViewPoint(float ndcX, float ndcY, float distance) const;

  bool _orthographic = false;
  float _orthographicSize = 5.0f;
  float _fieldOfView = 60.0f;
  float _nearClipPlane = 0.3f;
  float _farClipPlane = 1000.0f;
};

}  // namespace engine
