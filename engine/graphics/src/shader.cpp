/*
 * Builds shader property declarations and keeps the registry of shaders, which are looked up by
 * name. Register() checks a shader before storing it, and the position of each property in its
 * list becomes its slot number in a material view.
 */
#include "engine/graphics/shader.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "graphics_state.h"

namespace engine {

ShaderProperty ShaderProperty::Float(std::string name, float value) {
  ShaderProperty property;
  property.name = std::move(name);
  property.type = ShaderPropertyType::Float;
  property.value = {value, 0, 0, 0};
  return property;
}

ShaderProperty ShaderProperty::Int(std::string name, int value) {
  // Ints are held as floats, so they are exact only up to 16777216 in magnitude; 16777217 is
  // stored as 16777216.
  ShaderProperty property = Float(std::move(name), static_cast<float>(value));
  property.type = ShaderPropertyType::Int;
  return property;
}

ShaderProperty ShaderProperty::ColorValue(std::string name, Color value) {
  ShaderProperty property;
  property.name = std::move(name);
  property.type = ShaderPropertyType::Color;
  property.value = value.ToVec4();
  return property;
}

ShaderProperty ShaderProperty::Vector(std::string name, Vec4 value) {
  ShaderProperty property;
  property.name = std::move(name);
  property.type = ShaderPropertyType::Vector;
  property.value = value;
  return property;
}

ShaderProperty ShaderProperty::Texture(std::string name, DefaultTexture fallback) {
  ShaderProperty property;
  property.name = std::move(name);
  property.type = ShaderPropertyType::Texture;
  property.defaultTexture = fallback;
  return property;
}

ShaderProperty ShaderProperty::Matrix(std::string name) {
  ShaderProperty property;
  property.name = std::move(name);
  property.type = ShaderPropertyType::Matrix;
  return property;
}

// A linear search that returns the first match, or -1 when the name is not declared. Callers must
// test for -1 before using the result as an index.
int Shader::FindProperty(std::string_view propertyName) const {
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].name == propertyName) return static_cast<int>(i);
  }
  return -1;
}

const Shader& Shader::Register(Shader shader) {
  if (shader.name.empty()) throw std::invalid_argument("a shader needs a name");
  if (shader.fragment == nullptr) {
    throw std::invalid_argument("shader '" + shader.name + "' has no fragment program");
  }
  // A material view has room for kMaxProperties slots, and resolving a material uses one slot per
  // property.
  if (shader.properties.size() > static_cast<std::size_t>(MaterialView::kMaxProperties)) {
    throw std::invalid_argument("shader '" + shader.name + "' declares more than " +
                                std::to_string(MaterialView::kMaxProperties) + " properties");
  }
  detail::GraphicsState& state = detail::Graphics();
  // Names must be unique because Find() returns the first match. Every check comes before the
  // insertion, so a rejected shader leaves the registry as it was.
  for (const auto& existing : state.shaders) {
    if (existing->name == shader.name) {
      throw std::invalid_argument("shader '" + shader.name + "' is registered already");
    }
  }
  // Each shader has its own heap allocation, so references returned earlier stay valid when the
  // vector grows.
  state.shaders.push_back(std::make_unique<Shader>(std::move(shader)));
  return *state.shaders.back();
}

const Shader* Shader::Find(std::string_view name) {
  const detail::GraphicsState* state = detail::FindGraphics();
  // Without a graphics state, the lookup reports not found.
  if (state == nullptr) return nullptr;
  for (const auto& shader : state->shaders) {
    if (shader->name == name) return shader.get();
  }
  return nullptr;
}

}  // namespace engine
