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
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // The vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }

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

  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
};

}  // namespace engine
