/*
 * Lists the fields of the painters' tools and placers for the reflection system and registers the
 * types. The shape and math tool records differ by two fields, so they share one template for the
 * listing and two more for looking up colour and pattern. Those lookups back Color() and
 * Pattern(), which a stroke start calls to turn indices into values. The quoted names are separate
 * from the C++ members, so renaming a member doesn't change its listed name.
 */
#include "minigames/creative/painting_tools/painting_tools_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/creative/painting_tools/coloring_tool_controller.h"
#include "minigames/creative/painting_tools/coloring_tool_options.h"
#include "minigames/creative/painting_tools/collections.h"
#include "minigames/creative/painting_tools/stamp_tool_controllers.h"
#include "minigames/creative/painting_tools/stamp_tool_options.h"
#include "tool_colors.h"

namespace TuffinWickley::Minigames {

namespace {

// The shape and math tool records, in their field order; the math one adds _erase after _once
// and _paperTexture after _stampSprite.
template <class T>
void DescribeStampTool(engine::TypeBuilder<T>& b) {
  // True for the math record alone, found by its _erase member. Renaming that member would make
  // this false without a compile error, and both math fields would silently drop out of the
  // listing.
  constexpr bool kMath = requires(T tool) { tool._erase; };
  b.field("name", &T::name)
      .field("_type", &T::_type)
      .field("_size", &T::_size)
      .field("_scale", &T::_scale)
      .field("_tile", &T::_tile)
      .field("_move", &T::_move)
      .field("_once", &T::_once);
  // This branch is discarded for the shape record, which has no such member to point to.
  if constexpr (kMath) b.field("_erase", &T::_erase);
  b.field("_randomRotate", &T::_randomRotate)
      .field("_animated", &T::_animated)
      .field("_repeatCount", &T::_repeatCount)
      .field("_minDist", &T::_minDist)
      .field("_repeatDist", &T::_repeatDist)
      .field("_alpha", &T::_alpha)
      .field("_animationDuration", &T::_animationDuration)
      .field("_brushSprite", &T::_brushSprite)
      .field("_stampSprite", &T::_stampSprite);
  // Tested with the same flag, so a record with _erase must have _paperTexture too.
  if constexpr (kMath) b.field("_paperTexture", &T::_paperTexture);
  b.field("_defaultColor", &T::_defaultColor)
      .field("_colorIndex", &T::_colorIndex)
      .field("_patternIndex", &T::_patternIndex)
      .field("_stampIndex", &T::_stampIndex)
      .field("colorCollection", &T::colorCollection)
      .field("patternCollection", &T::patternCollection)
      .field("_soundAudioConfig", &T::_soundAudioConfig)
      .field("_patternScale", &T::_patternScale)
      .field("_compensationScale", &T::_compensationScale)
      .field("_particleSystem", &T::_particleSystem)
      .field("_colorParticles", &T::_colorParticles);
}

// Works for both records although their palettes are different classes. A missing palette and an
// empty one both give an empty span, so the pointer is passed along to tell them apart.
template <class T>
engine::Color ColorOf(const T& tool) {
  const auto* palette = tool.colorCollection.get();
  return PaintingTools::detail::PickColor(
      tool.name, palette, palette != nullptr ? palette->Colors() : std::span<const engine::Color>{},
      tool._colorIndex, tool._defaultColor);
}

// Does the same for the pattern set, which is the ShapeCreate class in both records. The result is
// a plain pointer that gives the caller no ownership; StrokeOf stores it in a Ref for the stroke.
template <class T>
engine::Texture* PatternOf(const T& tool) {
  const auto* set = tool.patternCollection.get();
  return PaintingTools::detail::PickPattern(
      tool.name, set,
      set != nullptr ? set->Textures() : std::span<const engine::Ref<engine::Texture>>{},
      tool._patternIndex);
}

}  // namespace

namespace Coloring {

// This record has its own list: it holds a ready colour and pattern sprite, with _useDefaultColor
// and _usePattern to choose, and has no least distance, growth or random turn.
void ToolOptions::Describe(engine::TypeBuilder<ToolOptions>& b) {
  b.field("_type", &ToolOptions::_type)
      .field("_size", &ToolOptions::_size)
      .field("_scale", &ToolOptions::_scale)
      .field("_tile", &ToolOptions::_tile)
      .field("_move", &ToolOptions::_move)
      .field("_once", &ToolOptions::_once)
      .field("_useDefaultColor", &ToolOptions::_useDefaultColor)
      .field("_usePattern", &ToolOptions::_usePattern)
      .field("_repeatCount", &ToolOptions::_repeatCount)
      .field("_repeatDist", &ToolOptions::_repeatDist)
      .field("_alpha", &ToolOptions::_alpha)
      .field("_brushSprite", &ToolOptions::_brushSprite)
      .field("_patternSprite", &ToolOptions::_patternSprite)
      .field("_patternScale", &ToolOptions::_patternScale)
      .field("_stampSprite", &ToolOptions::_stampSprite)
      .field("_defaultColor", &ToolOptions::_defaultColor)
      .field("_color", &ToolOptions::_color)
      .field("_colorIndex", &ToolOptions::_colorIndex)
      .field("_patternIndex", &ToolOptions::_patternIndex)
      .field("_stampIndex", &ToolOptions::_stampIndex)
      .field("_particleSystemDown", &ToolOptions::_particleSystemDown)
      .field("_particleSystemUp", &ToolOptions::_particleSystemUp)
      .field("_colorParticles", &ToolOptions::_colorParticles);
}

void ToolController::Describe(engine::TypeBuilder<ToolController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spriteRenderers", &ToolController::_spriteRenderers)
      .field("_material", &ToolController::_material);
}

}  // namespace Coloring

namespace ShapeCreate {

void ToolOptions::Describe(engine::TypeBuilder<ToolOptions>& b) { DescribeStampTool(b); }
engine::Color ToolOptions::Color() const { return ColorOf(*this); }
engine::Texture* ToolOptions::Pattern() const { return PatternOf(*this); }

// The pool is a protected member of StampPlacer, so its address can be taken here only through the
// derived class; naming StampPlacer instead wouldn't compile.
void ToolController::Describe(engine::TypeBuilder<ToolController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spriteRenderers", &ToolController::_spriteRenderers)
      .field("_material", &ToolController::_material);
}

}  // namespace ShapeCreate

namespace ColoringMath {

void ToolOptions::Describe(engine::TypeBuilder<ToolOptions>& b) { DescribeStampTool(b); }
engine::Color ToolOptions::Color() const { return ColorOf(*this); }
engine::Texture* ToolOptions::Pattern() const { return PatternOf(*this); }

// There are two templates here: Initialize copies both, and a tool's _erase picks which copy the
// stamps take.
void ToolController::Describe(engine::TypeBuilder<ToolController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spriteRenderers", &ToolController::_spriteRenderers)
      .field("_drawMaterial", &ToolController::_drawMaterial)
      .field("_eraseMaterial", &ToolController::_eraseMaterial);
}

}  // namespace ColoringMath

void RegisterCreativePaintingToolsTypes(engine::TypeRegistry& registry) {
  registry.Register<Coloring::ToolOptions>();
  registry.Register<Coloring::ToolController>();
  registry.Register<ShapeCreate::ColorCollection>();
  registry.Register<ShapeCreate::TextureCollection>();
  registry.Register<ShapeCreate::ToolOptions>();
  registry.Register<ShapeCreate::ToolController>();
  registry.Register<ColoringMath::ColorCollection>();
  // The math tool's patternCollection refers to ShapeCreate::TextureCollection, not to this type.
  registry.Register<ColoringMath::wTextureCollection>();
  registry.Register<ColoringMath::ToolOptions>();
  registry.Register<ColoringMath::ToolController>();
}

}  // namespace TuffinWickley::Minigames
