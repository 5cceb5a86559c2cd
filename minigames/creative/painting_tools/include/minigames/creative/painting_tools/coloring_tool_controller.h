#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"
#include "minigames/creative/painting_tools/coloring_tool_options.h"

namespace TuffinWickley::Minigames::Coloring {

// The stamp placer of the coloring and letter painters, on their off-screen stage: it lays the
// stage's pool of stamp sprites along the finger's path, and the painter renders them into the
// picture. Positions are in the painter's local frame, which is also the stage's.
//
// A tool whose spacing (_repeatDist) is 0 or less or not finite places the most stamps a frame
// allows on every move, as if the spacing were endlessly small, and is logged once.
class ToolController : public engine::Behaviour {
  ENGINE_COMPONENT(ToolController, "TuffinWickley.Minigames.Coloring.ToolController");

 public:
  static void Describe(engine::TypeBuilder<ToolController>& b);

  ToolController() = default;
  // A copy has the same pool and template and makes its own material copy in Initialize.
  ToolController(const ToolController& other);

  // At painter initialisation: one copy of the brush material, shared by every stamp; stamps
  // hidden, drawn in pool order.
  void Initialize();
  // At stroke start: dresses every stamp for the tool and shows stamp 0 where the stroke starts
  // (or at the stage centre for a tool that does not move).
  void BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos);
  // On each later frame of the stroke: stamps from the previous point toward this one.
  void Paint(engine::Vec2 worldPos);
  // At stroke end: every stamp hidden, the tool forgotten.
  void EndPaint();

  std::span<const engine::Ref<engine::SpriteRenderer>> SpriteRenderers() const {
    return _spriteRenderers;
  }
  // The copy every stamp draws with; none before Initialize or without a template.
  engine::Material* SharedMaterial() const { return _sharedMaterial.get(); }
  engine::Vec2 PrevWorldPos() const { return _prevWorldPos; }
  // The tool of the stroke in progress.
  const ToolOptions* CurrentTool() const { return _toolOptions ? &*_toolOptions : nullptr; }

 private:
  std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
  engine::Ref<engine::Material> _material;
  std::optional<ToolOptions> _toolOptions;
  engine::Vec2 _prevWorldPos;
  std::unique_ptr<engine::Material> _sharedMaterial;
  // The tool records already logged for their spacing (compared, never read).
  std::vector<const ToolOptions*> _spacingLogged;
};

}  // namespace TuffinWickley::Minigames::Coloring
