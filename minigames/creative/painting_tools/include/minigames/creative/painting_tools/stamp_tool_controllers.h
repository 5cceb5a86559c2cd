#pragma once

// The stamp placers of the shape and math painters (see StampPlacer for what a stroke does).

#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"
#include "minigames/creative/painting_tools/stamp_placer.h"
#include "minigames/creative/painting_tools/stamp_tool_options.h"

namespace TuffinWickley::Minigames::ShapeCreate {

class ToolController : public detail::StampPlacer {
  ENGINE_COMPONENT(ToolController, "TuffinWickley.Minigames.ShapeCreate.ToolController");

 public:
  static void Describe(engine::TypeBuilder<ToolController>& b);

  // One copy of the brush material, shared by every stamp; stamps hidden, drawn in pool order.
  void Initialize();
  void BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos);

 private:
  engine::Ref<engine::Material> _material;
};

}  // namespace TuffinWickley::Minigames::ShapeCreate

namespace TuffinWickley::Minigames::ColoringMath {

class ToolController : public ShapeCreate::detail::StampPlacer {
  ENGINE_COMPONENT(ToolController, "TuffinWickley.Minigames.ColoringMath.ToolController");

 public:
  static void Describe(engine::TypeBuilder<ToolController>& b);

  // Copies of both templates; the stamps take the draw copy.
  void Initialize();
  void BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos);

  // The stage shows something that must be rendered into the picture this frame.
  bool Rendering() const { return rendering(); }

 private:
  engine::Ref<engine::Material> _drawMaterial;
  engine::Ref<engine::Material> _eraseMaterial;
};

}  // namespace TuffinWickley::Minigames::ColoringMath
