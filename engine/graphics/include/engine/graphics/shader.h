#pragma once

// Shaders are C++ fragment programs registered by name. A program gets the interpolated
// fragment and the material's values resolved for the draw, and returns the colour to blend.
// Programs run on several threads at once when a large target is drawn in tiles: they must be
// pure functions of their arguments.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/pixel_view.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"

namespace engine {

class Engine;

// How a fragment's colour (src) meets the target's (dst), each channel in [0, 1]:
//   Alpha          rgb = src.rgb * src.a + dst.rgb * (1 - src.a), a = src.a + dst.a * (1 - src.a)
//   Premultiplied  rgba = src + dst * (1 - src.a)
//   Additive       rgb = dst.rgb + src.rgb * src.a, a = dst.a + src.a (clamped to 1)
//   Multiply       rgba = src * dst
//   Opaque         rgba = src
enum class BlendMode : std::uint8_t { Alpha, Premultiplied, Additive, Multiply, Opaque };

enum class CompareFunction : std::uint8_t {
  Always,
  Never,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
};

enum class StencilOp : std::uint8_t {
  Keep,
  Zero,
  Replace,
  IncrementSaturate,
  DecrementSaturate,
  Invert,
};

// The stencil test compares (reference & readMask) with (stored & readMask); a fragment that
// fails writes nothing but the `fail` operation. Targets without a stencil pass every test.
struct StencilState {
  CompareFunction compare = CompareFunction::Always;
  std::uint8_t reference = 0;
  std::uint8_t readMask = 0xFF;
  std::uint8_t writeMask = 0xFF;
  StencilOp pass = StencilOp::Keep;
  StencilOp fail = StencilOp::Keep;

  bool active() const {
    return compare != CompareFunction::Always || pass != StencilOp::Keep || fail != StencilOp::Keep;
  }
  bool operator==(const StencilState&) const = default;
};

enum class ShaderPropertyType : std::uint8_t { Float, Int, Color, Vector, Texture, Matrix };

// What an unset texture property samples as.
enum class DefaultTexture : std::uint8_t { White, Black, Gray, Clear };

// A property a shader reads, with the value it has until a material sets it.
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vec4 value;  // Float and Int use x; Color and Vector all four
  Matrix4x4 matrix = Matrix4x4::identity;
  DefaultTexture defaultTexture = DefaultTexture::White;

  static ShaderProperty Float(std::string name, float value = 0.0f);
  static ShaderProperty Int(std::string name, int value = 0);
  static ShaderProperty ColorValue(std::string name, Color value = Color::white);
  static ShaderProperty Vector(std::string name, Vec4 value = {});
  static ShaderProperty Texture(std::string name, DefaultTexture fallback = DefaultTexture::White);
  static ShaderProperty Matrix(std::string name);
};

// One interpolated fragment.
struct FragIn {
  Vec2 uv;        // the triangle's texture coordinates
  Color color;    // the vertex colour (a renderer's tint)
  Vec2 position;  // the pixel centre in target pixels, (0.5, 0.5) at the bottom-left pixel
  Vec2 targetUV;  // the same over the target's size: (0, 0) to (1, 1)
};

// A shader's properties resolved for one draw, by the shader's slot numbers (the order of its
// declaration): the renderer's property block over the material over the shader's defaults.
class MaterialView {
 public:
  static constexpr int kMaxProperties = 16;

  struct Slot {
    Vec4 value;
    Matrix4x4 matrix;
    PixelView texture;                         // empty samples as `fallback`
    Vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // texture scale (x, y), then offset (z, w)
    Color fallback = Color::white;
  };

  float Float(int slot) const { return _slots[Index(slot)].value.x; }
  int Int(int slot) const { return static_cast<int>(_slots[Index(slot)].value.x); }
  Color GetColor(int slot) const { return Color(_slots[Index(slot)].value); }
  Vec4 Vector(int slot) const { return _slots[Index(slot)].value; }
  const Matrix4x4& Matrix(int slot) const { return _slots[Index(slot)].matrix; }
  const PixelView& Texture(int slot) const { return _slots[Index(slot)].texture; }

  // Samples the texture at uv after the material's scale and offset, with the texture's own
  // filter and wrap modes. An unset texture gives its declared default.
  Color Sample(int slot, Vec2 uv) const {
    const Slot& s = _slots[Index(slot)];
    if (s.texture.empty()) return s.fallback;
    return s.texture.Sample(
        {uv.x * s.scaleOffset.x + s.scaleOffset.z, uv.y * s.scaleOffset.y + s.scaleOffset.w});
  }

  Slot& slot(int index) { return _slots[Index(index)]; }
  const Slot& slot(int index) const { return _slots[Index(index)]; }
  int count() const { return _count; }
  void SetCount(int count) { _count = count; }

 private:
  static std::size_t Index(int slot) { return static_cast<std::size_t>(slot) % kMaxProperties; }

  std::array<Slot, kMaxProperties> _slots{};
  int _count = 0;
};

// A fragment returning this (any negative alpha) is discarded: no colour, no stencil write.
inline constexpr Color kDiscard{0.0f, 0.0f, 0.0f, -1.0f};

using FragmentProgram = Color (*)(const FragIn& in, const MaterialView& material);

// What a fragment program computes, when it is one of the engine's own: the rasterizer then
// shades whole runs of pixels itself, with the same arithmetic, instead of calling the program
// for each pixel. `Program` (any other shader) always calls it.
enum class FragmentKind : std::uint8_t {
  Program,
  TextureTimesColor,  // Sample(kMainTex) * vertex colour * GetColor(kColor)
  Texture,            // Sample(kMainTex)
  MaterialColor,      // GetColor(kColor)
};

class Shader {
 public:
  std::string name;
  FragmentProgram fragment = nullptr;
  // Left as Program by shaders from outside the engine.
  FragmentKind kind = FragmentKind::Program;
  BlendMode blend = BlendMode::Alpha;
  StencilState stencil;
  bool colorWrite = true;  // false: only the stencil is written
  std::vector<ShaderProperty> properties;

  // The slot of a declared property, or -1.
  int FindProperty(std::string_view propertyName) const;

  // Registers a shader with the current engine and returns the engine's copy. A name that is
  // taken already, a missing program or more than MaterialView::kMaxProperties properties are
  // refused (std::invalid_argument).
  static const Shader& Register(Shader shader);
  // The registered shader of that name, or nullptr.
  static const Shader* Find(std::string_view name);
};

// The engine's own shaders: "Engine/Sprite" and "Engine/UI" (texture x vertex colour x _Color,
// alpha blended), "Engine/Unlit" (the texture, opaque), "Engine/UnlitColor" (_Color, opaque)
// and "Engine/SpriteMask" (writes 1 to the stencil where the texture's alpha is above _Cutoff).
namespace BuiltinShaders {
inline constexpr std::string_view kSprite = "Engine/Sprite";
inline constexpr std::string_view kUI = "Engine/UI";
inline constexpr std::string_view kUnlit = "Engine/Unlit";
inline constexpr std::string_view kUnlitColor = "Engine/UnlitColor";
inline constexpr std::string_view kSpriteMask = "Engine/SpriteMask";
// The slots of their properties.
inline constexpr int kMainTex = 0;
inline constexpr int kColor = 1;
inline constexpr int kCutoff = 1;  // Engine/SpriteMask
void Register();
}  // namespace BuiltinShaders

}  // namespace engine
