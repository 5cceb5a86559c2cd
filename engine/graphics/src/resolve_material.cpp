/*
 * Works out the final property values for one draw. It fills a view with the shader's defaults,
 * then writes the material, the main texture, the property block and the overrides over them in
 * that order, so the last writer wins. Slots in the view share their index with the shader's
 * property list.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "render_frame.h"

namespace engine::detail {
namespace {

Color FallbackColor(DefaultTexture fallback) {
  switch (fallback) {
    case DefaultTexture::White:
      return Color::white;
    case DefaultTexture::Black:
      return Color::black;
    case DefaultTexture::Gray:
      return {0.5f, 0.5f, 0.5f, 1.0f};
    case DefaultTexture::Clear:
      return Color::clear;
  }
  return Color::white;
}

void Apply(const MaterialProperties::Entry& entry, ShaderPropertyType declared,
           MaterialView::Slot& slot) {
  // The declared type decides which part of the slot is written. A texture property ignores
  // entries of other types; float, int, color and vector properties all share the one value field.
  if (declared == ShaderPropertyType::Texture) {
    if (entry.type != ShaderPropertyType::Texture) return;
    if (entry.hasTexture) {
      const Texture* texture = entry.texture.get();
      slot.texture = texture != nullptr ? texture->pixels() : PixelView{};
    } else {
      slot.texture = {};
    }
    if (entry.hasScaleOffset) {
      // Packed as scale in x and y, offset in z and w, matching the 1, 1, 0, 0 default.
      slot.scaleOffset = {entry.scale.x, entry.scale.y, entry.offset.x, entry.offset.y};
    }
    return;
  }
  if (declared == ShaderPropertyType::Matrix) {
    slot.matrix = entry.matrix;
  } else {
    slot.value = entry.value;
  }
}

void ApplyAll(const MaterialProperties& values, const Shader& shader, MaterialView& view) {
  for (const MaterialProperties::Entry& entry : values.entries()) {
    const int index = shader.FindProperty(entry.name);
    // Names the shader does not declare are skipped, so one block can serve several shaders.
    if (index < 0) continue;
    Apply(entry, shader.properties[static_cast<std::size_t>(index)].type, view.slot(index));
  }
}

}  // namespace

void ResolveMaterial(const Material& material, const Texture* mainTexture,
                     const MaterialPropertyBlock* block, const MaterialPropertyBlock* overrides,
                     MaterialView& view) {
  const Shader& shader = material.shader();
  const int count = static_cast<int>(shader.properties.size());
  view.SetCount(count);
  // Views are reused between frames, so these defaults also replace what an earlier draw left
  // behind.
  for (int i = 0; i < count; ++i) {
    const ShaderProperty& property = shader.properties[static_cast<std::size_t>(i)];
    MaterialView::Slot& slot = view.slot(i);
    slot.value = property.value;
    slot.matrix = property.matrix;
    slot.texture = {};
    slot.scaleOffset = {1.0f, 1.0f, 0.0f, 0.0f};
    slot.fallback = FallbackColor(property.defaultTexture);
  }
  ApplyAll(material.values(), shader, view);
  if (mainTexture != nullptr) {
    const int main = shader.FindProperty("_MainTex");
    // Only the pixels change here; scale and offset from the material stay. The block comes later
    // and can still replace this texture.
    if (main >= 0) view.slot(main).texture = mainTexture->pixels();
  }
  // With a default of 1, a material value of 0.5 and a block value of 0.2, the result is 0.2
  // unless the overrides name it too.
  if (block != nullptr) ApplyAll(block->values(), shader, view);
  if (overrides != nullptr) ApplyAll(overrides->values(), shader, view);
}

}  // namespace engine::detail
