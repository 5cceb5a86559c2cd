/*
 * Turns picture bytes and plain descriptions into live textures, sprites, materials and meshes.
 * The Describe functions bind text keys to struct members, and the import and make functions take
 * the filled structs. Each of those returns a finished object or nothing: whatever was built
 * before a failure is owned by a local and is destroyed on return.
 */
#include "engine/graphics/graphics_content.h"

#include <exception>

#include "engine/graphics/image_codec.h"
#include "engine/log/log.h"

namespace engine {

// The keys are separate from the member names: "ppu" fills pixelsPerUnit. Renaming a member leaves
// the keys alone, while renaming a key changes what described data must contain.
void SpriteMeta::Describe(TypeBuilder<SpriteMeta>& b) {
  b.field("name", &SpriteMeta::name)
      .field("rect", &SpriteMeta::rect)
      .field("pivot", &SpriteMeta::pivot)
      .field("ppu", &SpriteMeta::pixelsPerUnit)
      .field("border", &SpriteMeta::border)
      .field("physicsShapes", &SpriteMeta::physicsShapes);
}

void ImageMeta::Describe(TypeBuilder<ImageMeta>& b) {
  b.field("filter", &ImageMeta::filterMode)
      .field("wrap", &ImageMeta::wrapMode)
      .field("sprites", &ImageMeta::sprites);
}

std::optional<ImportedImage> ImportImage(std::span<const std::uint8_t> bytes, const ImageMeta& meta,
                                         std::string name) {
  std::string error;
  // The name is copied here, not moved, because the log message below still needs it.
  std::optional<ImportedImage> image = ImportImage(bytes, meta, name, error);
  if (!image) Log::Error("Picture '" + name + "': " + error);
  return image;
}

std::optional<ImportedImage> ImportImage(std::span<const std::uint8_t> bytes, const ImageMeta& meta,
                                         std::string name, std::string& error) {
  ImportedImage image;
  // The 1 x 1 size is a placeholder; a successful decode replaces size, format and pixels
  // together.
  image.texture = std::make_unique<Texture2D>(1, 1);
  image.texture->SetName(name);
  if (!ImageCodec::Decode(*image.texture, bytes, error)) {
    // The codec's reason stays at the end of the message, behind the step that failed.
    error = "cannot decode the picture: " + error;
    return std::nullopt;
  }
  image.texture->SetFilterMode(meta.filterMode);
  image.texture->SetWrapMode(meta.wrapMode);
  // Sprites come after decoding, so their constructor sees the picture's real size instead of 1 x
  // 1. The texture sits behind a unique_ptr, so its address stays the same when the image is moved
  // to the caller.
  for (const SpriteMeta& sprite : meta.sprites) {
    // A standard exception thrown while a sprite is made becomes error text. One bad sprite
    // rejects the whole picture, including the sprites already in the list.
    try {
      auto made =
          std::make_unique<Sprite>(*image.texture, sprite.rect, sprite.pivot, sprite.pixelsPerUnit,
                                   1, SpriteMeshType::FullRect, sprite.border);
      made->SetName(sprite.name);
      made->OverridePhysicsShapes(sprite.physicsShapes);
      image.sprites.push_back(std::move(made));
    } catch (const std::exception& failure) {
      error = "sprite '" + sprite.name + "': " + failure.what();
      return std::nullopt;
    }
  }
  return image;
}

void MaterialFloat::Describe(TypeBuilder<MaterialFloat>& b) {
  b.field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
}

void MaterialColor::Describe(TypeBuilder<MaterialColor>& b) {
  b.field("name", &MaterialColor::name).field("value", &MaterialColor::value);
}

void MaterialVector::Describe(TypeBuilder<MaterialVector>& b) {
  b.field("name", &MaterialVector::name).field("value", &MaterialVector::value);
}

void MaterialTexture::Describe(TypeBuilder<MaterialTexture>& b) {
  b.field("name", &MaterialTexture::name)
      .field("texture", &MaterialTexture::texture)
      .field("scale", &MaterialTexture::scale)
      .field("offset", &MaterialTexture::offset);
}

void MaterialDesc::Describe(TypeBuilder<MaterialDesc>& b) {
  b.field("shader", &MaterialDesc::shader)
      .field("renderQueue", &MaterialDesc::renderQueue)
      .field("floats", &MaterialDesc::floats)
      .field("colors", &MaterialDesc::colors)
      .field("vectors", &MaterialDesc::vectors)
      .field("textures", &MaterialDesc::textures);
}

std::unique_ptr<Material> MakeMaterial(const MaterialDesc& desc,
                                       FunctionRef<Texture*(std::string_view)> findTexture,
                                       std::string name) {
  const Shader* shader = Shader::Find(desc.shader);
  if (shader == nullptr) {
    Log::Error("Material '" + name + "': no shader is registered as '" + desc.shader + "'");
    return nullptr;
  }
  // The material refers to a shader owned by the graphics state and must not be used after that
  // state is gone.
  auto material = std::make_unique<Material>(*shader);
  // The name is moved away here, so later messages have to read it back from the material.
  material->SetName(std::move(name));
  material->SetRenderQueue(desc.renderQueue);
  for (const MaterialFloat& value : desc.floats) material->SetFloat(value.name, value.value);
  for (const MaterialColor& value : desc.colors) material->SetColor(value.name, value.value);
  for (const MaterialVector& value : desc.vectors) material->SetVector(value.name, value.value);
  for (const MaterialTexture& value : desc.textures) {
    // An empty texture name is valid and sets the slot to null, with scale and offset still
    // applied. A name that is given but not found fails the whole material.
    Texture* texture = nullptr;
    if (!value.texture.empty()) {
      texture = findTexture(value.texture);
      if (texture == nullptr) {
        Log::Error("Material '" + material->name() + "': texture '" + value.texture + "' for " +
                   value.name + " is missing");
        return nullptr;
      }
    }
    material->SetTexture(value.name, texture);
    material->SetTextureScale(value.name, value.scale);
    material->SetTextureOffset(value.name, value.offset);
  }
  return material;
}

void MeshDesc::Describe(TypeBuilder<MeshDesc>& b) {
  b.field("vertices", &MeshDesc::vertices)
      .field("uv", &MeshDesc::uv)
      .field("colors", &MeshDesc::colors)
      .field("normals", &MeshDesc::normals)
      .field("subMeshes", &MeshDesc::subMeshes)
      .field("dynamic", &MeshDesc::dynamic);
}

std::unique_ptr<Mesh> MakeMesh(const MeshDesc& desc, std::string name) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName(std::move(name));
  // The chain stops at the first stream that does not fit, and `fits` then keeps the triangle loop
  // from running.
  bool fits = mesh->SetVertices(desc.vertices) && mesh->SetUV(desc.uv) &&
              mesh->SetColors(desc.colors) && mesh->SetNormals(desc.normals);
  // The count is set before the triangles because the loop addresses sub-meshes by index. An empty
  // list still gives one sub-mesh, max(1, 0) = 1; three lists give three.
  mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(desc.subMeshes.size())));
  for (std::size_t i = 0; fits && i < desc.subMeshes.size(); ++i) {
    fits = mesh->SetTriangles(desc.subMeshes[i], static_cast<int>(i));
  }
  if (!fits) return nullptr;  // the mesh logged what did not fit
  if (desc.dynamic) mesh->MarkDynamic();
  return mesh;
}

}  // namespace engine
