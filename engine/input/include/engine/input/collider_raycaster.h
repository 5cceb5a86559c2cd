#pragma once

#include "engine/core/component_type.h"
#include "engine/core/layer_mask.h"
#include "engine/input/raycaster.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// The 2D colliders under a screen point, as the camera on the same object sees them: every
// collider its ray crosses within the clip range, on the layers of the event mask. They come in
// the order they are drawn, topmost first: by the sorting layer and order of the outermost
// enabled sorting group around the collider's object, or else of the object's renderer (higher
// first), then nearest along the ray, then the oldest. A hit's world position is where the ray
// meets the collider's plane, with the collider's z.
class ColliderRaycaster final : public BaseRaycaster {
  ENGINE_COMPONENT(ColliderRaycaster, "Engine.ColliderRaycaster");

 public:
  static void Describe(TypeBuilder<ColliderRaycaster>& b);

  ColliderRaycaster() = default;
  ColliderRaycaster(const ColliderRaycaster&) = default;

  LayerMask eventMask() const { return _eventMask; }
  void SetEventMask(LayerMask mask) { _eventMask = mask; }

  RaycastGroup group() const override { return RaycastGroup::World; }
  // The live camera on this object, or nullptr (then nothing is found).
  Camera* eventCamera() const override;
  void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) override;

 private:
  LayerMask _eventMask = LayerMask::Everything();
};

}  // namespace engine
