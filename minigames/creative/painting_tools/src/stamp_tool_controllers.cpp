/*
 * Gives the shape and math placers their entry points on top of StampPlacer. BeginPaint flattens
 * the caller's tool record into a StampStroke, so changes to the record's fields during a stroke
 * wait for the next one, and the record's address is passed on only as its identity for logging.
 */
#include "minigames/creative/painting_tools/stamp_tool_controllers.h"

#include <utility>

namespace TuffinWickley::Minigames {

namespace {

// The fields every shape and math stroke reads of its tool.
template <class Options>
ShapeCreate::detail::StampStroke StrokeOf(const Options& tool) {
  ShapeCreate::detail::StampStroke stroke;
  stroke.type = tool._type;
  stroke.size = tool._size;
  stroke.scale = tool._scale;
  stroke.tile = tool._tile;
  stroke.move = tool._move;
  stroke.once = tool._once;
  stroke.randomRotate = tool._randomRotate;
  stroke.animated = tool._animated;
  stroke.repeatCount = tool._repeatCount;
  stroke.minDist = tool._minDist;
  stroke.repeatDist = tool._repeatDist;
  stroke.alpha = tool._alpha;
  stroke.animationDuration = tool._animationDuration;
  stroke.brushSprite = tool._brushSprite;
  stroke.stampSprite = tool._stampSprite;
  // Palette and pattern are looked up once per stroke, so an index outside them logs at each
  // stroke start.
  stroke.color = tool.Color();
  stroke.pattern = tool.Pattern();
  stroke.patternScale = tool._patternScale;
  stroke.compensationScale = tool._compensationScale;
  return stroke;
}

}  // namespace

namespace ShapeCreate {

void ToolController::Initialize() { InitializeStamps(_material.get(), nullptr); }

void ToolController::BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos) {
  BeginStroke(StrokeOf(toolOption), &toolOption, worldPos);
}

}  // namespace ShapeCreate

namespace ColoringMath {

void ToolController::Initialize() { InitializeStamps(_drawMaterial.get(), _eraseMaterial.get()); }

void ToolController::BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos) {
  ShapeCreate::detail::StampStroke stroke = StrokeOf(toolOption);
  // Makes BeginStroke set the paper texture and put the chosen material on the stamps.
  stroke.math = true;
  stroke.erase = toolOption._erase;
  stroke.paperTexture = toolOption._paperTexture;
  BeginStroke(std::move(stroke), &toolOption, worldPos);
}

}  // namespace ColoringMath

}  // namespace TuffinWickley::Minigames
