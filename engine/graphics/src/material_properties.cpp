/*
 * Keeps named shader values in a list with one entry per name. Every setter goes through Slot,
 * which finds or adds the entry and records its type; the property block reads through Find and
 * falls back to zero, clear or null. Floats, ints, colours and vectors share one four-float value,
 * while matrices and textures have fields of their own.
 */
#include "engine/graphics/material_properties.h"

#include "engine/graphics/texture.h"

namespace engine {

// Setting a known name again changes its type but leaves the fields the setter does not write, so
// a texture's scale survives a new texture.
MaterialProperties::Entry& MaterialProperties::Slot(std::string_view name,
                                                    ShaderPropertyType type) {
  for (Entry& entry : _entries) {
    if (entry.name == name) {
      entry.type = type;
      return entry;
    }
  }
  Entry& entry = _entries.emplace_back();
  entry.name = std::string(name);
  entry.type = type;
  return entry;
}

// A linear search by text. Null means the name was never set, which lets callers tell that from a
// value of zero.
const MaterialProperties::Entry* MaterialProperties::Find(std::string_view name) const {
  for (const Entry& entry : _entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
  Slot(name, ShaderPropertyType::Float).value = {value, 0, 0, 0};
}

void MaterialProperties::SetInt(std::string_view name, int value) {
  // A float holds whole numbers exactly up to 16,777,216; beyond that, neighbouring ints can
  // become the same value.
  Slot(name, ShaderPropertyType::Int).value = {static_cast<float>(value), 0, 0, 0};
}

void MaterialProperties::SetColor(std::string_view name, Color value) {
  Slot(name, ShaderPropertyType::Color).value = value.ToVec4();
}

void MaterialProperties::SetVector(std::string_view name, Vec4 value) {
  Slot(name, ShaderPropertyType::Vector).value = value;
}

void MaterialProperties::SetMatrix(std::string_view name, const Matrix4x4& value) {
  Slot(name, ShaderPropertyType::Matrix).matrix = value;
}

void MaterialProperties::SetTexture(std::string_view name, Texture* texture) {
  Entry& entry = Slot(name, ShaderPropertyType::Texture);
  entry.texture = texture;
  // Setting null keeps the entry with the flag off, so Find still returns it.
  entry.hasTexture = texture != nullptr;
}

void MaterialProperties::SetTextureScale(std::string_view name, Vec2 scale) {
  Entry& entry = Slot(name, ShaderPropertyType::Texture);
  entry.scale = scale;
  // One flag covers both scale and offset, so setting either marks the pair as set.
  entry.hasScaleOffset = true;
}

void MaterialProperties::SetTextureOffset(std::string_view name, Vec2 offset) {
  Entry& entry = Slot(name, ShaderPropertyType::Texture);
  entry.offset = offset;
  entry.hasScaleOffset = true;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->value.x : 0.0f;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? Color(entry->value) : Color::clear;
}

Vec4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->value : Vec4();
}

Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
  const auto* entry = _values.Find(name);
  return entry != nullptr ? entry->texture.get() : nullptr;
}

}  // namespace engine
