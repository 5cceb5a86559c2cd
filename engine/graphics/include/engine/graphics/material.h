#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/graphics/material_properties.h"
#include "engine/graphics/shader.h"

namespace engine {

class Texture;

// A shader with values for its properties. A value the material does not hold reads as the
// shader's default. Copies are new materials with the same shader and values.
class Material : public Object {
 public:
  explicit Material(const Shader& shader);
  Material(const Material& other);

  const Shader& shader() const { return *_shader; }
  // Keeps the values; the new shader reads those it declares.
  void SetShader(const Shader& shader) { _shader = &shader; }

  void SetFloat(std::string_view name, float value) { _values.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { _values.SetInt(name, value); }
  void SetColor(std::string_view name, Color value) { _values.SetColor(name, value); }
  void SetVector(std::string_view name, Vec4 value) { _values.SetVector(name, value); }
  void SetMatrix(std::string_view name, const Matrix4x4& value) { _values.SetMatrix(name, value); }
  void SetTexture(std::string_view name, Texture* texture) { _values.SetTexture(name, texture); }
  void SetTextureScale(std::string_view name, Vec2 scale) { _values.SetTextureScale(name, scale); }
  void SetTextureOffset(std::string_view name, Vec2 offset) {
    _values.SetTextureOffset(name, offset);
  }

  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  Matrix4x4 GetMatrix(std::string_view name) const;
  Texture* GetTexture(std::string_view name) const;
  Vec2 GetTextureScale(std::string_view name) const;
  Vec2 GetTextureOffset(std::string_view name) const;
  // Declared by the shader or set on the material.
  bool HasProperty(std::string_view name) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

  // Kept for the callers that read it; the draw order comes from the renderers' sorting.
  int renderQueue() const { return _renderQueue; }
  void SetRenderQueue(int queue) { _renderQueue = queue; }

  const MaterialProperties& values() const { return _values; }

  std::string_view typeName() const override { return "Material"; }

 private:
  const Shader* _shader;
  MaterialProperties _values;
  int _renderQueue = 3000;
};

}  // namespace engine
