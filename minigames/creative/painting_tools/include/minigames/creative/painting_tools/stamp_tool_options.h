#pragma once

// The tools of the shape and math painters. The math record is the shape record with two more
// fields (_erase, _paperTexture) and the math palette.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/type_builder.h"
#include "minigames/creative/painting_tools/collections.h"
#include "minigames/creative/painting_tools/paint_tool.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::ShapeCreate {

struct ToolOptions {
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.ShapeCreate.ToolOptions";
  static void Describe(engine::TypeBuilder<ToolOptions>& b);

  // _defaultColor without a palette or with _colorIndex -1, else that palette entry. An index
  // outside the palette logs an error and gives _defaultColor too.
  engine::Color Color() const;
  // None without a pattern set or with _patternIndex -1, else that entry; an index outside the
  // set logs an error and gives none.
  engine::Texture* Pattern() const;

  std::string name;
  PaintTool _type = PaintTool::Pencil;
  engine::Vec2 _size{0.0f, 0.0f};
  engine::Vec2 _scale{1.0f, 1.0f};  // full stamp scale
  bool _tile = false;
  bool _move = false;
  bool _once = false;          // nothing after the stroke start, unless animated
  bool _randomRotate = false;  // each stamp turned by a random whole angle
  bool _animated = false;      // the first stamp grows from scale 0.01 to _scale
  std::int32_t _repeatCount = 1;
  float _minDist = 0.05f;  // the finger moves farther than this before stamps are placed
  float _repeatDist = 0.05f;
  float _alpha = 1.0f;
  float _animationDuration = 0.1f;  // growth time, seconds
  engine::Ref<engine::Sprite> _brushSprite;
  engine::Ref<engine::Sprite> _stampSprite;
  engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t _colorIndex = 0;    // -1: the default colour
  std::int32_t _patternIndex = 0;  // -1: no pattern
  std::int32_t _stampIndex = 0;    // read by no tool step
  engine::Ref<ColorCollection> colorCollection;
  engine::Ref<TextureCollection> patternCollection;
  engine::Ref<Zarn::Audio::AudioConfig> _soundAudioConfig;
  engine::Vec2 _patternScale{1.0f, 1.0f};
  engine::Vec2 _compensationScale{1.0f, 1.0f};  // the painter sets paint size / its shorter side
  engine::Ref<engine::ParticleSystem> _particleSystem;
  bool _colorParticles = false;
};

}  // namespace TuffinWickley::Minigames::ShapeCreate

namespace TuffinWickley::Minigames::ColoringMath {

struct ToolOptions {
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.ColoringMath.ToolOptions";
  static void Describe(engine::TypeBuilder<ToolOptions>& b);

  engine::Color Color() const;       // as the shape tool's
  engine::Texture* Pattern() const;  // as the shape tool's

  std::string name;
  PaintTool _type = PaintTool::Pencil;
  engine::Vec2 _size{0.0f, 0.0f};
  engine::Vec2 _scale{1.0f, 1.0f};
  bool _tile = false;
  bool _move = false;
  bool _once = false;
  bool _erase = false;  // the stamps take the erase material instead of the draw material
  bool _randomRotate = false;
  bool _animated = false;
  std::int32_t _repeatCount = 1;
  float _minDist = 0.05f;
  float _repeatDist = 0.05f;
  float _alpha = 1.0f;
  float _animationDuration = 0.1f;
  engine::Ref<engine::Sprite> _brushSprite;
  engine::Ref<engine::Sprite> _stampSprite;
  engine::Ref<engine::Texture> _paperTexture;  // "_PaperTex" of the draw material
  engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t _colorIndex = 0;
  std::int32_t _patternIndex = 0;
  std::int32_t _stampIndex = 0;
  engine::Ref<ColorCollection> colorCollection;
  engine::Ref<ShapeCreate::TextureCollection> patternCollection;
  engine::Ref<Zarn::Audio::AudioConfig> _soundAudioConfig;
  engine::Vec2 _patternScale{1.0f, 1.0f};
  engine::Vec2 _compensationScale{1.0f, 1.0f};
  engine::Ref<engine::ParticleSystem> _particleSystem;
  bool _colorParticles = false;
};

}  // namespace TuffinWickley::Minigames::ColoringMath
