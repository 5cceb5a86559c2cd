#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class RenderTexture;

// What a camera does to its target before it draws: fill it with the background colour (and
// clear the stencil), clear only the stencil, or keep everything.
enum class CameraClearFlags : std::uint8_t { SolidColor, Depth, Nothing };

// A view into the world, drawn into its target texture or, without one, the screen. The camera
// looks along its transform's forward (+z in its own space); its transform's scale is ignored.
// Screen points are in pixels of the target from the bottom-left corner, with z the distance in
// front of the camera along its forward; viewport points run from (0, 0) to (1, 1) instead.
//
// Cameras with a target render every frame in the render phase, in depth order; cameras without
// one render only while the screen is captured (ScreenCapture). Only orthographic cameras draw:
// a perspective camera still converts points and casts rays, and its Render clears its target
// and logs once that it draws nothing.
//
// A camera draws the renderers on the layers of its culling mask whose bounds meet its view,
// sprite masks first, then the rest by sorting layer, sorting group and order, distance from the
// camera (back to front) and creation order.
class Camera : public Behaviour {
  ENGINE_COMPONENT(Camera, "Engine.Camera");

 public:
  Camera() = default;
  // The copy is a camera of its own: same settings and target, not yet enabled anywhere.
  Camera(const Camera& other);
  ~Camera() override;

  static void Describe(TypeBuilder<Camera>& b);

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

  // The target's size, or the screen's without a target.
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height: the value set with SetAspect, else the target's (or the screen's).
  float aspect() const;
  void SetAspect(float aspect) { _aspect = aspect; }
  void ResetAspect() { _aspect = 0.0f; }

  CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  Color backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }
  // Bit n set: objects on layer n are drawn.
  std::uint32_t cullingMask() const { return _cullingMask; }
  void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
  // Cameras render in increasing depth; equal depths in the order they were enabled.
  float depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }

  RenderTexture* targetTexture() const;
  void SetTargetTexture(RenderTexture* target);

  Vec3 WorldToScreenPoint(Vec3 position) const;
  Vec3 ScreenToWorldPoint(Vec3 position) const;
  Vec3 WorldToViewportPoint(Vec3 position) const;
  Vec3 ViewportToWorldPoint(Vec3 position) const;
  // From the near plane through the screen point (its z is not used).
  Ray ScreenPointToRay(Vec3 position) const;

  // Draws the view into the target now (enabled or not).
  void Render();

  // The first enabled camera tagged "MainCamera", in the order cameras were enabled; nullptr
  // when there is none.
  static Camera* main();
  // The enabled cameras, in the order they were enabled.
  static int allCamerasCount();

 private:
  void OnEnable();
  void OnDisable();

  // The camera-space point for normalised device x and y at a distance along the forward.
  Vec3 ViewPoint(float ndcX, float ndcY, float distance) const;

  bool _orthographic = false;
  float _orthographicSize = 5.0f;
  float _fieldOfView = 60.0f;
  float _nearClipPlane = 0.3f;
  float _farClipPlane = 1000.0f;
  float _aspect = 0.0f;  // 0: from the target or the screen
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  Color _backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  std::uint32_t _cullingMask = 0xFFFFFFFFu;
  float _depth = 0.0f;
  Ref<RenderTexture> _targetTexture;
  StableListTicket _cameraTicket;
};

}  // namespace engine
