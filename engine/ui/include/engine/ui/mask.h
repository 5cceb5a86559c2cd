#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Clips what lies below it to its object's rectangle, for drawing and for hits alike. A mask
// may hide its own graphic (showMaskGraphic false) and still clip. Masks nest: what shows is
// inside every one of them. The clipping is along the canvas's axes: a rotated element clips by
// the box around its rectangle.
class Mask final : public Behaviour {
  ENGINE_COMPONENT(Mask, "Engine.UI.Mask");

 public:
  static void Describe(TypeBuilder<Mask>& b);

  bool showMaskGraphic() const { return _showMaskGraphic; }
  void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

 private:
  bool _showMaskGraphic = true;
};

// A mask without a graphic of its own: its object's rectangle clips what lies below it.
class RectClip final : public Behaviour {
  ENGINE_COMPONENT(RectClip, "Engine.UI.RectClip");

 public:
  static void Describe(TypeBuilder<RectClip>& b) { b.name("Engine.UI.RectClip"); }
};

}  // namespace engine
