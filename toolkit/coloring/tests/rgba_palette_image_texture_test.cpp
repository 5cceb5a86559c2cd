/*
 * Follows a small palette picture into engine textures and encoded image files. The full-colour
 * path looks up a palette colour per pixel and so fails on an index beyond the palette, while the
 * indexed path stores the pixel bytes themselves. Textures returned to a test are destroyed by
 * that test, and live counts show that failed conversions and the encoders leave none behind.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Game::Coloring::Core {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::ObjectStore;
using engine::Texture2D;

class RGBAPaletteImageTextureTest : public engine::testing::TestEngine {};

// 3 x 2, bottom row 0 1 2, top row 2 2 0.
RGBAPaletteImage Picture() {
  // Index 2 has four different channel values, so a swapped channel shows up in the comparisons.
  const RGBAColor palette[] = {RGBAColor(255, 0, 0, 255), RGBAColor(0, 128, 0, 64),
                               RGBAColor(1, 2, 3, 4)};
  RGBAPaletteImage picture(3, 2, palette);
  picture.SetBytes(Bytes{0, 1, 2, 2, 2, 0});
  return picture;
}

TEST_F(RGBAPaletteImageTextureTest, FullColourTextureHoldsEachPixelsPaletteColour) {
  const RGBAPaletteImage picture = Picture();
  Texture2D& texture = picture.ToTexture();
  EXPECT_EQ(texture.format(), engine::TextureFormat::ARGB32);
  EXPECT_EQ(texture.filterMode(), engine::FilterMode::Bilinear);
  EXPECT_EQ(texture.wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 2);
  // A, R, G, B per pixel, from the bottom row.
  const Bytes raw = texture.GetRawData();
  EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 8), (Bytes{255, 255, 0, 0, 64, 0, 128, 0}));
  EXPECT_EQ(Bytes(raw.end() - 4, raw.end()), (Bytes{255, 255, 0, 0}));
  // Texture pixel 3 is (0, 1), the first of the top row, which holds index 2.
  EXPECT_EQ(texture.GetPixels32()[3], engine::Color32(1, 2, 3, 4));
  engine::DestroyNow(texture);
}

TEST_F(RGBAPaletteImageTextureTest, IndexedTextureHoldsThePixelBytes) {
  // The picture is a temporary that is gone after this statement, so the texture must not depend
  // on its memory. Point filtering keeps indices whole: blending 0 and 2 would yield 1, an
  // unrelated colour.
  Texture2D& texture = Picture().ToIndexedTexture();
  EXPECT_EQ(texture.format(), engine::TextureFormat::Alpha8);
  EXPECT_EQ(texture.filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(texture.wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(texture.GetRawData(), (Bytes{0, 1, 2, 2, 2, 0}));
  engine::DestroyNow(texture);
}

TEST_F(RGBAPaletteImageTextureTest, BytesBeyondThePaletteAndEmptyPicturesMakeNoTexture) {
  RGBAPaletteImage picture = Picture();
  // The palette ends at index 2. Setting the pixel succeeds; the failure comes when its colour is
  // needed.
  picture(1, 1) = 3;
  EXPECT_THROW(picture.ToTexture(), std::out_of_range);
  EXPECT_THROW(static_cast<void>(picture.EncodeToPNG()), std::out_of_range);
  const RGBAPaletteImage empty(0, 4, {});
  EXPECT_THROW(empty.ToTexture(), std::out_of_range);
  EXPECT_THROW(empty.ToIndexedTexture(), std::out_of_range);
  // Four conversions have thrown by now, and none may leave a texture behind.
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 0u);
}

TEST_F(RGBAPaletteImageTextureTest, EncodedPicturesDecodeToTheirColours) {
  const RGBAPaletteImage picture = Picture();
  const Fx::Sprites::RGBAImage decoded(picture.EncodeToPNG());
  ASSERT_EQ(decoded.width(), 3);
  // Pixels (2, 0) and (0, 1) both hold index 2. PNG is lossless, so the colours must match
  // exactly; JPG is not, and its output is just checked for being present.
  EXPECT_EQ(engine::Color32(decoded(2, 0)), engine::Color32(1, 2, 3, 4));
  EXPECT_EQ(engine::Color32(decoded(0, 1)), engine::Color32(1, 2, 3, 4));
  EXPECT_FALSE(picture.EncodeToJPG(80).empty());
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 0u) << "the encoders' textures are gone";
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
