#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/type_builder.h"
#include "minigames/creative/painting_tools/paint_tool.h"

namespace TuffinWickley::Minigames::Coloring {

// One painting tool of the coloring and letter painters: a plain record in the painter's tool
// list. The painter writes _color, _patternSprite, _stampSprite and _patternScale at every
// stroke start; _patternIndex and _stampIndex are kept for content and read by no tool step.
struct ToolOptions {
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.Coloring.ToolOptions";
  static void Describe(engine::TypeBuilder<ToolOptions>& b);

  PaintTool _type = PaintTool::Pencil;
  engine::Vec2 _size{0.0f, 0.0f};   // sprite size of each stamp, world units
  engine::Vec2 _scale{1.0f, 1.0f};  // local scale of each stamp
  bool _tile = false;               // stamps drawn tiled instead of stretched
  bool _move = false;               // stamps follow the finger; else they stay at the centre
  bool _once = false;               // one stamp per stroke
  bool _useDefaultColor = false;
  bool _usePattern = false;
  std::int32_t _repeatCount = 1;  // most stamps placed in one frame
  float _repeatDist = 0.05f;      // spacing of stamps along the path, world units
  float _alpha = 1.0f;
  engine::Ref<engine::Sprite> _brushSprite;
  engine::Ref<engine::Sprite> _patternSprite;
  engine::Vec2 _patternScale{1.0f, 1.0f};
  engine::Ref<engine::Sprite> _stampSprite;
  engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t _colorIndex = 0;
  std::int32_t _patternIndex = 0;
  std::int32_t _stampIndex = 0;
  engine::Ref<engine::ParticleSystem> _particleSystemDown;
  engine::Ref<engine::ParticleSystem> _particleSystemUp;
  bool _colorParticles = false;
};

}  // namespace TuffinWickley::Minigames::Coloring
