#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/graphics/shader.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"

namespace engine {

class Texture;

// Named property values, as a material or a property block holds them. A name keeps the type
// it was last set with. A handful of properties per material: kept in a small list.
class MaterialProperties {
 public:
  struct Entry {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vec4 value;
    Matrix4x4 matrix = Matrix4x4::identity;
    Ref<Texture> texture;
    // Texture scale and offset live under the texture's name whether or not a texture is set.
    Vec2 scale = Vec2::one;
    Vec2 offset = Vec2::zero;
    bool hasTexture = false;
    bool hasScaleOffset = false;
  };

  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, Color value);
  void SetVector(std::string_view name, Vec4 value);
  void SetMatrix(std::string_view name, const Matrix4x4& value);
  // Null unsets the texture (it samples as the shader's default again).
  void SetTexture(std::string_view name, Texture* texture);
  void SetTextureScale(std::string_view name, Vec2 scale);
  void SetTextureOffset(std::string_view name, Vec2 offset);

  const Entry* Find(std::string_view name) const;
  bool empty() const { return _entries.empty(); }
  void Clear() { _entries.clear(); }
  const std::vector<Entry>& entries() const { return _entries; }

 private:
  Entry& Slot(std::string_view name, ShaderPropertyType type);

  std::vector<Entry> _entries;
};

// Per-renderer overrides of its materials' values, without copying the materials.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value) { _values.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { _values.SetInt(name, value); }
  void SetColor(std::string_view name, Color value) { _values.SetColor(name, value); }
  void SetVector(std::string_view name, Vec4 value) { _values.SetVector(name, value); }
  void SetMatrix(std::string_view name, const Matrix4x4& value) { _values.SetMatrix(name, value); }
  void SetTexture(std::string_view name, Texture* texture) { _values.SetTexture(name, texture); }

  float GetFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  Texture* GetTexture(std::string_view name) const;

  bool isEmpty() const { return _values.empty(); }
  void Clear() { _values.Clear(); }
  const MaterialProperties& values() const { return _values; }

 private:
  MaterialProperties _values;
};

}  // namespace engine
