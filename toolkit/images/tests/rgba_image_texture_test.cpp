/*
 * Checks the ways an image leaves for the engine and comes back: as a texture, as PNG or JPG bytes
 * and as byte colours. Lossless paths are compared pixel for pixel against a shared sample, and
 * JPG only within a tolerance. Live texture counts show that the encoders and the decoding
 * constructor leave nothing behind, whereas the texture from ToTexture has to be destroyed by the
 * test.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "toolkit/images/image_errors.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites {
namespace {

using engine::Color;
using engine::Color32;

class RGBAImageTextureTest : public engine::testing::TestEngine {};

// Byte-exact colours, so a round trip through 8-bit pixels gives them back unchanged.
RGBAImage Sample() {
  // Width and height differ and the set pixels are all distinct, so swapped axes or flipped rows
  // would show. Pixel (1, 1) stays clear.
  RGBAImage image(3, 2);
  image(0, 0) = Color(Color32(255, 0, 0, 255));
  image(1, 0) = Color(Color32(0, 128, 0, 64));
  image(2, 0) = Color(Color32(1, 2, 3, 4));
  image(0, 1) = Color(Color32(10, 20, 30, 255));
  image(2, 1) = Color(Color32(200, 100, 50, 0));
  return image;
}

TEST_F(RGBAImageTextureTest, TexturesKeepEveryPixelWhereItIs) {
  const RGBAImage image = Sample();
  engine::Texture2D& texture = image.ToTexture();
  EXPECT_EQ(texture.format(), engine::TextureFormat::ARGB32);
  EXPECT_EQ(texture.mipmapCount(), 1);
  EXPECT_EQ(texture.GetPixel(1, 0), image(1, 0));
  EXPECT_EQ(texture.GetPixel(0, 1), image(0, 1));
  EXPECT_EQ(RGBAImage(texture).GetPixels(), image.GetPixels());
  // The caller owns this texture; without this call the count below would not be 0.
  engine::DestroyNow(texture);
  EXPECT_EQ(engine::ObjectStore::LiveCount<engine::Texture2D>(), 0u);
}

TEST_F(RGBAImageTextureTest, PngBytesRoundTripAndJpgBytesDecode) {
  const RGBAImage image = Sample();
  const std::vector<std::uint8_t> png = image.EncodeToPNG();
  ASSERT_TRUE(engine::ImageCodec::IsPng(png));
  const RGBAImage decoded(png);
  EXPECT_EQ(decoded.width(), 3);
  EXPECT_EQ(decoded.height(), 2);
  EXPECT_EQ(decoded.GetPixels(), image.GetPixels()) << "rows keep their order through the file";

  // JPG is lossy, so a flat grey is used and the result may be off by two byte steps.
  RGBAImage grey(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) grey(x, y) = Color(0.5f, 0.5f, 0.5f, 1.0f);
  }
  const std::vector<std::uint8_t> jpg = grey.EncodeToJPG(90);
  ASSERT_TRUE(engine::ImageCodec::IsJpg(jpg));
  const RGBAImage fromJpg(jpg);
  EXPECT_NEAR(fromJpg(4, 4).r, 0.5f, 2.0f / 255.0f);
  // JPG stores no alpha, so a decoded picture is expected to be opaque.
  EXPECT_EQ(fromJpg(4, 4).a, 1.0f);
  EXPECT_EQ(engine::ObjectStore::LiveCount<engine::Texture2D>(), 0u)
      << "the temporary textures are gone";
}

TEST_F(RGBAImageTextureTest, UndecodableBytesAreAnErrorNotATwoByTwoPicture) {
  // Half of a real PNG starts correctly and then breaks off, which a check of the first bytes
  // alone would accept.
  std::vector<std::uint8_t> cut = Sample().EncodeToPNG();
  cut.resize(cut.size() / 2);
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {}, {0x00, 0x01, 0x02, 0x03}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, cut};
  for (const std::vector<std::uint8_t>& bytes : inputs) {
    // The braces matter: with round brackets the statement would declare a variable called bytes
    // instead of making an image from them.
    EXPECT_THROW(RGBAImage{bytes}, ImageDecodeError) << bytes.size() << " bytes";
  }
  // One error for each input, so none of them fails silently or is logged twice.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), inputs.size()) << "the codec logs why";
}

TEST_F(RGBAImageTextureTest, PixelArraysRunRowByRowAndClampToBytes) {
  RGBAImage image(2, 2);
  // The channels cover an ordinary value, 0.2 * 255 = 51, the upper end, one above the range and
  // one below it.
  image(1, 0) = Color(0.2f, 1.0f, 2.0f, -1.0f);
  image(0, 1) = Color::red;
  const std::vector<Color32> bytes = image.GetPixels32();
  ASSERT_EQ(bytes.size(), 4u);
  // In an image 2 wide, index 1 is pixel (1, 0) and index 2 is pixel (0, 1).
  EXPECT_EQ(bytes[1], Color32(51, 255, 255, 0)) << "clamped";
  EXPECT_EQ(bytes[2], Color32(255, 0, 0, 255));
  EXPECT_EQ(image.GetPixels()[2], Color::red);
}

}  // namespace
}  // namespace Zarn::Fx::Sprites
