#pragma once

// The palettes and pattern sets of the shape and math tools: read-only configuration assets.

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Minigames::ShapeCreate::detail {

// What every palette holds; each namespace's asset type derives from it.
class ColorList : public engine::Object {
 public:
  std::span<const engine::Color> Colors() const { return _colors; }

 protected:
  template <class T>
  static void DescribeColors(engine::TypeBuilder<T>& b) {
    b.field("_colors", &ColorList::_colors);
  }

 private:
  std::vector<engine::Color> _colors;
};

// What every pattern set holds.
class TextureList : public engine::Object {
 public:
  // Entries may read missing (an unset or unloaded texture).
  std::span<const engine::Ref<engine::Texture>> Textures() const { return _textures; }

 protected:
  template <class T>
  static void DescribeTextures(engine::TypeBuilder<T>& b) {
    b.field("_textures", &TextureList::_textures);
  }

 private:
  std::vector<engine::Ref<engine::Texture>> _textures;
};

}  // namespace TuffinWickley::Minigames::ShapeCreate::detail

namespace TuffinWickley::Minigames::ShapeCreate {

class ColorCollection : public detail::ColorList {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.ShapeCreate.ColorCollection";
  static void Describe(engine::TypeBuilder<ColorCollection>& b) { DescribeColors(b); }
  std::string_view typeName() const override { return kTypeName; }
};

class TextureCollection : public detail::TextureList {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Minigames.ShapeCreate.TextureCollection";
  static void Describe(engine::TypeBuilder<TextureCollection>& b) { DescribeTextures(b); }
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace TuffinWickley::Minigames::ShapeCreate

namespace TuffinWickley::Minigames::ColoringMath {

class ColorCollection : public ShapeCreate::detail::ColorList {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Minigames.ColoringMath.ColorCollection";
  static void Describe(engine::TypeBuilder<ColorCollection>& b) { DescribeColors(b); }
  std::string_view typeName() const override { return kTypeName; }
};

// A pattern set of the math minigame's own; no tool option refers to it.
class wTextureCollection : public ShapeCreate::detail::TextureList {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Minigames.ColoringMath.wTextureCollection";
  static void Describe(engine::TypeBuilder<wTextureCollection>& b) { DescribeTextures(b); }
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace TuffinWickley::Minigames::ColoringMath
