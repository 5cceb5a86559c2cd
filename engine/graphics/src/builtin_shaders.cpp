/*
 * Supplies the fragment programs of the engine's own shaders and registers them by name with the
 * current engine. The programs read their values by slot number, so each property list must keep
 * the order of the slot constants. Four shaders go through one helper with a shared property list;
 * the mask shader is put together by hand, since it writes stencil instead of colour.
 */
#include "engine/graphics/shader.h"

namespace engine::BuiltinShaders {
namespace {

Color SpriteFragment(const FragIn& in, const MaterialView& material) {
  return material.Sample(kMainTex, in.uv) * in.color * material.GetColor(kColor);
}

Color UnlitFragment(const FragIn& in, const MaterialView& material) {
  return material.Sample(kMainTex, in.uv);
}

Color UnlitColorFragment(const FragIn&, const MaterialView& material) {
  return material.GetColor(kColor);
}

Color MaskFragment(const FragIn& in, const MaterialView& material) {
  // The comparison is strict: with a cutoff of 0.2, an alpha of exactly 0.2 is discarded and
  // leaves the stencil alone.
  return material.Sample(kMainTex, in.uv).a > material.Float(kCutoff) ? Color::white : kDiscard;
}

Shader Make(std::string_view name, FragmentProgram fragment, FragmentKind kind, BlendMode blend) {
  Shader shader;
  shader.name = std::string(name);
  shader.fragment = fragment;
  // Any kind but Program lets the rasterizer skip the call, so it must describe exactly what the
  // fragment function computes.
  shader.kind = kind;
  shader.blend = blend;
  shader.properties = {ShaderProperty::Texture("_MainTex"),
                       ShaderProperty::ColorValue("_Color", Color::white)};
  return shader;
}

}  // namespace

void Register() {
  Shader::Register(
      Make(kSprite, &SpriteFragment, FragmentKind::TextureTimesColor, BlendMode::Alpha));
  Shader::Register(Make(kUI, &SpriteFragment, FragmentKind::TextureTimesColor, BlendMode::Alpha));
  Shader::Register(Make(kUnlit, &UnlitFragment, FragmentKind::Texture, BlendMode::Opaque));
  Shader::Register(
      Make(kUnlitColor, &UnlitColorFragment, FragmentKind::MaterialColor, BlendMode::Opaque));

  Shader mask;
  mask.name = std::string(kSpriteMask);
  mask.fragment = &MaskFragment;
  mask.colorWrite = false;
  mask.stencil.pass = StencilOp::Replace;
  mask.stencil.reference = 1;
  mask.properties = {ShaderProperty::Texture("_MainTex"), ShaderProperty::Float("_Cutoff", 0.2f)};
  Shader::Register(std::move(mask));
}

}  // namespace engine::BuiltinShaders
