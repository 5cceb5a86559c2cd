/*
 * Answers reads of a material's properties. Numbers, colours, vectors and matrices come from the
 * value set on the material, else from the default its shader declares, else from a fixed
 * fallback; textures and their scale and offset skip the shader step. The shader is held by plain
 * pointer, so it must outlive the material and its copies.
 */
#include "engine/graphics/material.h"

#include "engine/graphics/texture.h"

namespace engine {
namespace {

// Null when the shader does not declare the name. The result points into the shader's own property
// list.
const ShaderProperty* Declared(const Shader& shader, std::string_view name) {
  const int slot = shader.FindProperty(name);
  return slot >= 0 ? &shader.properties[static_cast<std::size_t>(slot)] : nullptr;
}

}  // namespace

Material::Material(const Shader& shader) : Object(shader.name), _shader(&shader) {}

Material::Material(const Material& other)
    : Object(other),
      _shader(other._shader),
      _values(other._values),
      _renderQueue(other._renderQueue) {}

float Material::GetFloat(std::string_view name) const {
  // The entry's type is not checked, so a name set as a vector reads here as its x.
  if (const auto* entry = _values.Find(name)) return entry->value.x;
  if (const auto* property = Declared(*_shader, name)) return property->value.x;
  return 0.0f;
}

int Material::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

Color Material::GetColor(std::string_view name) const {
  if (const auto* entry = _values.Find(name)) return Color(entry->value);
  if (const auto* property = Declared(*_shader, name)) return Color(property->value);
  return Color::clear;
}

Vec4 Material::GetVector(std::string_view name) const {
  if (const auto* entry = _values.Find(name)) return entry->value;
  if (const auto* property = Declared(*_shader, name)) return property->value;
  return {};
}

Matrix4x4 Material::GetMatrix(std::string_view name) const {
  if (const auto* entry = _values.Find(name)) return entry->matrix;
  if (const auto* property = Declared(*_shader, name)) return property->matrix;
  return Matrix4x4::identity;
}

Texture* Material::GetTexture(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->texture.get() : nullptr;
}

Vec2 Material::GetTextureScale(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->scale : Vec2::one;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->offset : Vec2::zero;
}

// A value set on the material counts even if the shader declares no such name.
bool Material::HasProperty(std::string_view name) const {
  return _values.Find(name) != nullptr || _shader->FindProperty(name) >= 0;
}

}  // namespace engine
