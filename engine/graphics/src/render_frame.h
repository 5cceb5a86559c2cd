#pragma once

// Scratch for one camera render, kept by the graphics state and reused, so a steady frame
// allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/shader.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Renderer;
class Texture;

namespace detail {

// One level of a renderer's place in the draw order: the renderer's own, or that of a sorting
// group around it (outermost first).
struct SortLevel {
  int layer = 0;
  int order = 0;
  float distance = 0.0f;  // along the camera's forward; farther draws first
  InstanceId creation = 0;
};

struct DrawItem {
  static constexpr int kMaxLevels = 4;  // deeper groups sort by their outermost three
  const Renderer* renderer = nullptr;
  std::array<SortLevel, kMaxLevels> levels{};
  int levelCount = 0;
};

// Whether a should draw before b.
bool DrawsBefore(const DrawItem& a, const DrawItem& b);

struct WorldVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

struct DrawRecord {
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t view = 0;
  const Shader* shader = nullptr;
  StencilState stencil;
};

struct RenderFrame {
  std::vector<DrawItem> items;
  std::vector<WorldVertex> vertices;
  std::vector<RasterVertex> projected;
  std::vector<std::uint32_t> indices;
  std::vector<DrawRecord> records;
  std::vector<MaterialView> views;  // the first viewCount are this frame's
  std::uint32_t viewCount = 0;
  std::vector<RasterDraw> draws;
  RasterScratch scratch;

  // The last view made, reused while consecutive draws resolve to the same values.
  const Material* lastMaterial = nullptr;
  const Texture* lastMainTexture = nullptr;
  const MaterialPropertyBlock* lastBlock = nullptr;
  const MaterialPropertyBlock* lastOverrides = nullptr;

  void Reset() {
    items.clear();
    vertices.clear();
    projected.clear();
    indices.clear();
    records.clear();
    viewCount = 0;
    draws.clear();
    lastMaterial = nullptr;
    lastMainTexture = nullptr;
    lastBlock = nullptr;
    lastOverrides = nullptr;
  }
};

// Fills `view` with the shader's properties: the property block and overrides over the main
// texture over the material over the shader's defaults.
void ResolveMaterial(const Material& material, const Texture* mainTexture,
                     const MaterialPropertyBlock* block, const MaterialPropertyBlock* overrides,
                     MaterialView& view);

}  // namespace detail
}  // namespace engine
