// Feeds arbitrary fields to a line-art picture and asks it for every texture (see
// texture_rle_fuzz_input.h for how the input is read). Whatever the input: a create call either
// fails with exactly one logged error and leaves no texture, or gives textures of the picture's
// size whose pixels the format allows: outline alphas of the four values' scale, region ids
// 255 - 4k or 0, a mask of 0 exactly over the hidden ids and 255 elsewhere, and the same outline
// from CreateTexture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log_capture.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "minigames/creative/line_art/line_art_steps.h"
#include "minigames/creative/line_art/texture_rle_asset.h"
#include "texture_rle_fuzz_input.h"

namespace {

using engine::fuzz::Require;
using TuffinWickley::Minigames::Coloring::TextureRLEAsset;

bool HasPictureSize(const engine::Texture2D* texture, const TextureRLEAsset& asset) {
  return texture != nullptr && texture->width() == asset.Width() &&
         texture->height() == asset.Height() &&
         texture->format() == engine::TextureFormat::Alpha8;
}

void CheckTextures(const TextureRLEAsset& asset, std::span<const std::int32_t> hidden) {
  namespace LineArt = TuffinWickley::Minigames::Coloring::LineArt;
  const auto textures = asset.CreateColoringTexturesWithAlpha(hidden);
  engine::Texture2D* outline = asset.CreateTexture();
  Require(textures.has_value() == (outline != nullptr));
  if (!textures) return;
  Require(HasPictureSize(textures->outline, asset) && HasPictureSize(textures->colorMap, asset) &&
          HasPictureSize(textures->alpha, asset) && HasPictureSize(outline, asset));
  Require(outline->storage() == textures->outline->storage());

  std::array<bool, 256> outlineAlpha{};
  for (std::uint8_t v = 0; v < 4; ++v) {
    const int s = LineArt::ScaledValue(v, asset.Bpp());
    outlineAlpha[static_cast<std::size_t>(s < 255 ? 255 - s : 0)] = true;
  }
  std::array<bool, 256> hiddenId{};
  for (const std::int32_t index : hidden) {
    const std::int64_t id = 255 - 4 * std::int64_t{index};
    if (id >= 0 && id <= 255) hiddenId[static_cast<std::size_t>(id)] = true;
  }
  const auto& alphas = textures->outline->storage();
  const auto& ids = textures->colorMap->storage();
  const auto& mask = textures->alpha->storage();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Require(outlineAlpha[alphas[i]]);
    Require(ids[i] == 0 || ids[i] % 4 == 3);
    Require(mask[i] == (hiddenId[ids[i]] ? 0 : 255));
  }
  engine::DestroyNow(*textures->outline);
  engine::DestroyNow(*textures->colorMap);
  engine::DestroyNow(*textures->alpha);
  engine::DestroyNow(*outline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine& made = engine::fuzz::MakeQuietEngine();
  static TextureRLEAsset& asset = engine::ObjectStore::Create<TextureRLEAsset>("Fuzz");
  static engine::LogCapture& logs = *new engine::LogCapture();  // kept for the process
  static_cast<void>(made);

  const auto picture =
      TuffinWickley::Minigames::Coloring::fuzz::ReadFuzzPicture(std::span(data, size));
  if (!picture) return 0;
  asset.Initialize(picture->width, picture->height, picture->bpp, picture->data);

  logs.Clear();
  const std::size_t before = engine::ObjectStore::LiveCount<engine::Texture2D>();
  const std::optional<TuffinWickley::Minigames::Coloring::ColoringTextures> pair =
      asset.CreateColoringTextures();
  if (pair) {
    engine::DestroyNow(*pair->outline);
    engine::DestroyNow(*pair->colorMap);
  } else {
    Require(logs.Count(engine::LogLevel::Error) == 1);
  }
  CheckTextures(asset, picture->hidden);
  Require(engine::ObjectStore::LiveCount<engine::Texture2D>() == before);
  return 0;
}
