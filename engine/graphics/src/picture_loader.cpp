// The "Texture" loader: a picture and its optional metadata become a texture with its sprites.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/graphics/graphics_content.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// Carries the imported texture and sprites until Build hands them over. Build moves them out, so
// it yields them only once.
class PreparedPicture final : public PreparedAsset {
 public:
  explicit PreparedPicture(ImportedImage image) : _image(std::move(image)) {}

  // The resolver goes unused because a picture needs no other asset to be built.
  LoadedAsset Build(const AssetResolver&) override {
    std::vector<std::unique_ptr<Object>> sprites;
    sprites.reserve(_image.sprites.size());
    // A vector of Sprite pointers does not convert to one of Object pointers, so ownership moves
    // one by one, in the same order.
    for (std::unique_ptr<Sprite>& sprite : _image.sprites) sprites.push_back(std::move(sprite));
    return LoadedAsset(std::move(_image.texture), std::move(sprites));
  }

 private:
  ImportedImage _image;
};

// Starts an error message: "a.meta" and "wrap" give "a.meta: wrap: ".
std::string Place(std::string_view fileName, std::string_view where) {
  return std::string(fileName) + ": " + std::string(where) + ": ";
}

// Without a sidecar the defaults of ImageMeta stand; a bad one throws a ContentError naming the
// field.
ImageMeta ReadMeta(const AssetSource& source) {
  ImageMeta meta;
  if (!source.sidecar) return meta;
  const std::span<const std::uint8_t> bytes = *source.sidecar;
  const ContentDocument document = ContentDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      std::string(source.sidecarName));
  ContentReader::ReadRecord(document, &meta, TypeInfoOf<ImageMeta>());

  // The enums are read as integers; only the modes that exist are taken.
  if (meta.filterMode != FilterMode::Point && meta.filterMode != FilterMode::Bilinear) {
    throw ContentError(Place(source.sidecarName, "filter") + "expected 0 (point) or 1 (bilinear)");
  }
  if (meta.wrapMode != TextureWrapMode::Clamp && meta.wrapMode != TextureWrapMode::Repeat) {
    throw ContentError(Place(source.sidecarName, "wrap") + "expected 0 (clamp) or 1 (repeat)");
  }
  // Sprites are found by name, so each name is one sprite.
  std::set<std::string_view> names;
  // The set holds views of the names inside `meta.sprites`, which is not changed while the loop
  // runs. A repeat is reported at its later index: the same name at 0 and 3 blames sprites[3].
  for (std::size_t i = 0; i < meta.sprites.size(); ++i) {
    const std::string& name = meta.sprites[i].name;
    const std::string where = "sprites[" + std::to_string(i) + "].name";
    if (name.empty())
      throw ContentError(Place(source.sidecarName, where) + "a sprite needs a name");
    if (!names.insert(name).second) {
      throw ContentError(Place(source.sidecarName, where) + "'" + name + "' is named twice");
    }
  }
  return meta;
}

}  // namespace

// Metadata is read first because the import takes it, so a bad sidecar throws before the picture
// is imported.
std::unique_ptr<PreparedAsset> PreparePicture(const AssetSource& source) {
  const ImageMeta meta = ReadMeta(source);
  std::string error;
  std::optional<ImportedImage> image =
      ImportImage(source.bytes, meta, ContentStem(source.fileName), error);
  // ImportImage reports failure by an empty result and a reason, turned here into an exception
  // that names the file.
  if (!image) throw ContentError(std::string(source.fileName) + ": " + error);
  return std::make_unique<PreparedPicture>(std::move(*image));
}

}  // namespace engine
