#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "toolkit/coloring/sprites/palette.h"
#include "toolkit/coloring/sprites/zarn_coloring.h"

namespace Zarn::Fx::Sprites::Coloring {

// Shows a coloring picture on the sprite renderer of its object with every area hidden, and
// reveals an area in its colour when the child taps it. The renderer's shared material is meant
// to use the palette shader (ColoringShaders::kPaletteSprite): it gets the palette texture as
// "_Palette", so renderers sharing one material share the palette set last.
class ZarnColoringSprite : public engine::Behaviour, public engine::IOnPointerClick {
  ENGINE_COMPONENT(ZarnColoringSprite, "Zarn.Fx.Sprites.Coloring.ZarnColoringSprite");

 public:
  ZarnColoring* coloring() const { return _coloring.get(); }
  // Set before the object wakes.
  void SetColoring(ZarnColoring* coloring) { _coloring = coloring; }
  // The palette made when the object woke; none before, or without a coloring.
  const std::optional<Palette>& palette() const { return _palette; }

  // Makes the palette, hides every area but 0 and shows the indexed sprite.
  void Awake();
  // The tap through the main camera onto the plane z = 0, in the object's local space: an area
  // found there is revealed for good. Without a main camera nothing happens.
  void OnPointerClick(const engine::PointerEvent& event) override;
  // Destroys what the coloring made, for every component that shares it.
  void OnDestroy();

  // Authoring: the indexed sprite with every area at its own alpha; ClearPreview takes it off
  // and destroys what the coloring made, at once.
  void Preview();
  void ClearPreview();

 private:
  void Show(engine::Texture2D& paletteTexture);

  engine::Ref<ZarnColoring> _coloring;
  std::optional<Palette> _palette;
};

}  // namespace Zarn::Fx::Sprites::Coloring
