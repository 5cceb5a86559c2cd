#pragma once

#include <cstdint>

#include "engine/graphics/shader.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Texture;

namespace detail {
struct RenderFrame;
}

// What a renderer hands the camera that draws it: triangles in world space, each run of them
// with a material. The camera applies the renderer's property block and projects the vertices.
class DrawSink {
 public:
  // Starts a draw. `mainTexture`, when given, stands in for the material's "_MainTex" (a
  // sprite's texture); `stencil`, when given, replaces the shader's stencil state (mask
  // interaction); `overrides` go over the material and the renderer's property block.
  void Begin(const Material& material, const Texture* mainTexture = nullptr,
             const StencilState* stencil = nullptr,
             const MaterialPropertyBlock* overrides = nullptr);
  // A vertex of the current draw; returns its number within the draw.
  std::uint32_t AddVertex(Vec3 position, Vec2 uv, Color color);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Two triangles (a, b, c) and (c, b, d): a, b along one side, c, d along the other.
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(c, b, d);
  }

 private:
  friend class CameraRenderer;
  explicit DrawSink(detail::RenderFrame& frame) : _frame(frame) {}

  detail::RenderFrame& _frame;
  const MaterialPropertyBlock* _block = nullptr;  // the renderer's, if it has one
};

}  // namespace engine
