/*
 * Provides a fragment function that draws the main texture shifted by a material's offset, tinted
 * by the vertex and material colours, and registers it as an alpha-blended shader.
 */
#include "toolkit/sprite_effects/sprite_effects_shaders.h"

#include <cmath>
#include <string>

#include "engine/graphics/shader.h"

namespace Zarn::Fx::Sprites::SpriteEffectsShaders {
namespace {

// floor brings negative values into the 0 to 1 range too: -0.25 becomes 0.75, where fmod would
// leave -0.25.
float Wrap(float value) { return value - std::floor(value); }

engine::Color UVScrollFragment(const engine::FragIn& in, const engine::MaterialView& material) {
  const engine::Vec4 offset = material.Vector(kUVOffset);
  const engine::Vec2 uv(Wrap(in.uv.x + offset.x), Wrap(in.uv.y + offset.y));
  return material.Sample(kMainTex, uv) * in.color * material.GetColor(kColor);
}

}  // namespace

void Register() {
  engine::Shader shader;
  shader.name = std::string(kUVScroll);
  shader.fragment = &UVScrollFragment;
  shader.blend = engine::BlendMode::Alpha;
  // The white default leaves the texture's colours unchanged until a material sets its own tint.
  shader.properties = {engine::ShaderProperty::Texture("_MainTex"),
                       engine::ShaderProperty::ColorValue("_Color", engine::Color::white),
                       engine::ShaderProperty::Vector("_UVOffset")};
  engine::Shader::Register(std::move(shader));
}

}  // namespace Zarn::Fx::Sprites::SpriteEffectsShaders
