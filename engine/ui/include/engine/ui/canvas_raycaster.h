#pragma once

#include <vector>

#include "engine/core/component_type.h"
#include "engine/input/raycaster.h"

namespace engine {

class Canvas;

// The event system's view of the canvas on the same object: the graphics under a screen point,
// topmost first (the reverse of drawing order). A graphic is hit where it is a hit target, inside
// its rectangle and every mask around it, with no canvas group above it that lets hits through.
// Overlay canvases take the point as it is; the others meet their camera's ray with the canvas's
// plane. Results carry the canvas's sorting layer and order, and the graphic's place in drawing
// order as their depth.
class CanvasRaycaster final : public BaseRaycaster {
  ENGINE_COMPONENT(CanvasRaycaster, "Engine.UI.CanvasRaycaster");

 public:
  CanvasRaycaster() = default;
  CanvasRaycaster(const CanvasRaycaster& other) : BaseRaycaster(other) {}
  static void Describe(TypeBuilder<CanvasRaycaster>& b) { b.name("Engine.UI.CanvasRaycaster"); }

  RaycastGroup group() const override { return RaycastGroup::Ui; }
  Camera* eventCamera() const override;
  void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) override;

 private:
  Canvas* LiveCanvas() const;
};

}  // namespace engine
