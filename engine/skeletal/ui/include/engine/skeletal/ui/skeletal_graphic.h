#pragma once

#include "engine/core/component_type.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/material_properties.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"
#include "engine/skeletal/skeletal_playback.h"
#include "engine/ui/graphic.h"

namespace engine {

// A skeleton in the UI. It plays like the world's SkeletalAnimator (the same playback, joined to
// the skeletal module's update while enabled; disabled, it holds its pose and game code may
// still call Update) and draws as a UI graphic: its bounds, kept in proportion and centred in
// the rect (as an image that preserves its aspect), mirrored by the flips, tinted by the colour,
// with the (overridden) primary atlas material and its own property block over that material's
// values. Without data or an atlas material it draws nothing.
class SkeletalGraphic : public Graphic, public SkeletalPlayback {
  ENGINE_COMPONENT(SkeletalGraphic, "Engine.UI.SkeletalGraphic");

 public:
  SkeletalGraphic() = default;
  SkeletalGraphic(const SkeletalGraphic& other);
  ~SkeletalGraphic() override;

  static void Describe(TypeBuilder<SkeletalGraphic>& b);

  // Values drawn over the material's (the shader's "_Color", say), without copying it.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  // Where the bounds are drawn inside `rect` (the element's own space); empty without data or
  // with empty bounds.
  Rect DrawnRect(const Rect& rect) const;

  void Draw(UiDrawContext& draw) const override;
  bool skipsUpdates() const override { return isMarkedForDestroy(); }

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  MaterialPropertyBlock _block;
  StableListTicket _ticket;
};

}  // namespace engine
