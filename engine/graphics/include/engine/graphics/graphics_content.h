#pragma once

// Content records for pictures, materials and meshes, read through the type registry, and the
// functions that turn them into engine objects. A loader owns what they return.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// One sprite of a picture's metadata. `rect` and the physics shapes are in texture pixels (the
// shapes relative to the rect's bottom-left corner); `pivot` is normalised over the rect.
struct SpriteMeta {
  static constexpr std::string_view kTypeName = "Engine.SpriteMeta";
  static void Describe(TypeBuilder<SpriteMeta>& b);

  std::string name;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vec4 border;  // left, bottom, right, top
  std::vector<std::vector<Vec2>> physicsShapes;
};

// The optional "<picture>.png.meta.json" beside a picture. Without sprites a picture makes none.
struct ImageMeta {
  static constexpr std::string_view kTypeName = "Engine.ImageMeta";
  static void Describe(TypeBuilder<ImageMeta>& b);

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  std::vector<SpriteMeta> sprites;
};

struct ImportedImage {
  std::unique_ptr<Texture2D> texture;
  std::vector<std::unique_ptr<Sprite>> sprites;  // in the metadata's order
};

// Decodes the picture (PNG or JPG) and makes its sprites, named as the metadata names them.
// nullopt, with the reason logged, when the bytes do not decode or a sprite does not fit.
std::optional<ImportedImage> ImportImage(std::span<const std::uint8_t> bytes, const ImageMeta& meta,
                                         std::string name);
// The same, with the reason in `error` instead of the log.
std::optional<ImportedImage> ImportImage(std::span<const std::uint8_t> bytes, const ImageMeta& meta,
                                         std::string name, std::string& error);

struct MaterialFloat {
  static constexpr std::string_view kTypeName = "Engine.MaterialFloat";
  static void Describe(TypeBuilder<MaterialFloat>& b);
  std::string name;
  float value = 0.0f;
};

struct MaterialColor {
  static constexpr std::string_view kTypeName = "Engine.MaterialColor";
  static void Describe(TypeBuilder<MaterialColor>& b);
  std::string name;
  Color value = Color::white;
};

struct MaterialVector {
  static constexpr std::string_view kTypeName = "Engine.MaterialVector";
  static void Describe(TypeBuilder<MaterialVector>& b);
  std::string name;
  Vec4 value;
};

// `texture` is the address of a texture asset.
struct MaterialTexture {
  static constexpr std::string_view kTypeName = "Engine.MaterialTexture";
  static void Describe(TypeBuilder<MaterialTexture>& b);
  std::string name;
  std::string texture;
  Vec2 scale = Vec2::one;
  Vec2 offset = Vec2::zero;
};

// A "*.material.json": the shader's name and values for its properties.
struct MaterialDesc {
  static constexpr std::string_view kTypeName = "Engine.MaterialDesc";
  static void Describe(TypeBuilder<MaterialDesc>& b);

  std::string shader;
  int renderQueue = 3000;
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;
  std::vector<MaterialVector> vectors;
  std::vector<MaterialTexture> textures;
};

// A material from its record. `findTexture` resolves texture addresses (null when missing).
// nullptr, with the reason logged, for a shader that is not registered or a texture address
// that does not resolve.
std::unique_ptr<Material> MakeMaterial(const MaterialDesc& desc,
                                       FunctionRef<Texture*(std::string_view)> findTexture,
                                       std::string name);

// A mesh as content: attributes empty or one per vertex, triangles per sub-mesh.
struct MeshDesc {
  static constexpr std::string_view kTypeName = "Engine.MeshDesc";
  static void Describe(TypeBuilder<MeshDesc>& b);

  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  std::vector<Vec3> normals;
  std::vector<std::vector<std::int32_t>> subMeshes;
  bool dynamic = false;
};

// nullptr, with the reason logged, when the attributes or triangles do not fit the vertices.
std::unique_ptr<Mesh> MakeMesh(const MeshDesc& desc, std::string name);

}  // namespace engine
