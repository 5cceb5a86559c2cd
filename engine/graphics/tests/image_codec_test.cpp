/*
 * Checks that a texture survives being encoded to PNG or JPG and decoded again, and that bytes
 * which fail to decode leave the destination unchanged. PNG output is also read through libpng
 * directly, because a row flip made in both encoder and decoder would cancel out in a round trip.
 * PNG results are compared exactly and JPG ones within bounds, since JPG is lossy. Most damaged
 * inputs are made by altering a good encoding.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/testing/test_engine.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

using ImageCodecTest = engine::testing::TestEngine;

// 4 x 3: the bottom row red, the middle green, the top blue, with alpha growing along x.
Texture2D& MakeStripes(Texture2D& texture) {
  const Color rows[3] = {Color::red, Color::green, Color::blue};
  for (int y = 0; y < 3; ++y) {
    // Alpha runs 0.25, 0.5, 0.75, 1 along x, so a row mirrored left to right would not compare
    // equal.
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, rows[y].WithAlpha(0.25f * (x + 1)));
  }
  return texture;
}

// The picture's rows as libpng gives them, top row first (the file's own order).
std::vector<std::uint8_t> FileRows(const std::vector<std::uint8_t>& png, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified API needs the struct zeroed and the version set before the first read
  // call.
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
  // The begin call fills in the file's own format, so the wanted one is set after it, and before
  // PNG_IMAGE_SIZE, which depends on it: 4 x 3 x 4 = 48 bytes here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first.
  EXPECT_NE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr), 0);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rows;
}

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelWithTheBottomRowLastInTheFile) {
  Texture2D source(4, 3);
  MakeStripes(source);
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(source);
  ASSERT_TRUE(ImageCodec::IsPng(png));

  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> rows = FileRows(png, width, height);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 3);
  EXPECT_EQ(rows[2], 255) << "the file's first row is the texture's top row (blue)";
  EXPECT_EQ(rows[0], 0);
  // Skips two rows of four 4-byte pixels: 4 * 4 * 2 = 32, the red byte of the third row's first
  // pixel.
  const std::size_t lastRow = static_cast<std::size_t>(width) * 4 * 2;
  EXPECT_EQ(rows[lastRow], 255) << "and its last row the bottom (red)";

  // Starts with another size and format, so the checks below pass only if Decode replaces both.
  Texture2D decoded(1, 1, TextureFormat::Alpha8);
  ASSERT_TRUE(ImageCodec::Decode(decoded, png));
  EXPECT_EQ(decoded.width(), 4);
  EXPECT_EQ(decoded.height(), 3);
  EXPECT_EQ(decoded.format(), TextureFormat::ARGB32);
  EXPECT_EQ(decoded.GetPixels32(), source.GetPixels32());
}

TEST_F(ImageCodecTest, FormatsWithoutFourChannelsEncodeWhatTheySample) {
  Texture2D rgb(2, 2, TextureFormat::RGB24);
  rgb.SetPixel(1, 1, {0.2f, 0.4f, 0.6f, 0.1f});
  Texture2D decoded(1, 1);
  ASSERT_TRUE(ImageCodec::Decode(decoded, ImageCodec::EncodePng(rgb)));
  EXPECT_EQ(decoded.GetPixels32(), rgb.GetPixels32()) << "alpha stays 255";

  Texture2D alpha(2, 1, TextureFormat::Alpha8);
  // Only the alpha is stored, 0.6 * 255 = 153; the white given here is dropped and the texel reads
  // back black.
  alpha.SetPixel(0, 0, Color(1, 1, 1, 0.6f));
  ASSERT_TRUE(ImageCodec::Decode(decoded, ImageCodec::EncodePng(alpha)));
  EXPECT_EQ(decoded.GetPixels32(), alpha.GetPixels32()) << "black with the alpha";
}

TEST_F(ImageCodecTest, BytesThatDoNotDecodeLeaveTheTextureAsItWasAndSayWhy) {
  Texture2D source(4, 3);
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(MakeStripes(source));
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> corrupt = png;
  // The closing IEND chunk takes 12 bytes and the checksum before it 4, so this byte is the fourth
  // from the end of the preceding chunk's data.
  corrupt[png.size() - 20] ^= 0x5A;  // inside the image data: its checksum no longer matches
  std::vector<std::uint8_t> badHeader = png;
  // The width follows the 8-byte signature, the chunk length and the chunk type (8 + 4 + 4 = 16).
  // It is stored high byte first, so this makes it enormous.
  badHeader[16] = 0x7F;  // IHDR width, checksum now wrong
  Texture2D wide(ImageCodec::kMaxDecodedSide + 1, 1);
  const std::vector<std::uint8_t> tooWide = ImageCodec::EncodePng(wide);
  Texture2D jpgSource(32, 32, TextureFormat::RGB24);
  for (int i = 0; i < 32 * 32; ++i)
    jpgSource.SetPixel(i % 32, i / 32, Color(i % 7 / 7.0f, 0.5f, 0));
  std::vector<std::uint8_t> jpg = ImageCodec::EncodeJpg(jpgSource);
  jpg.resize(jpg.size() * 3 / 4);  // the header whole, the picture data cut short

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A part of the expected error message, not the whole of it.
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "neither a PNG nor a JPG"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG nor a JPG"},
      {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "PNG header"},
      {"truncated", truncated, "PNG"},
      {"damaged data", corrupt, "PNG data"},
      {"damaged header", badHeader, "PNG header"},
      {"too wide", tooWide, "beyond the limit"},
      {"truncated JPG", jpg, "JPG data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D texture(3, 2, TextureFormat::RGBA32);
    texture.SetPixel(2, 1, Color::magenta);
    const std::vector<Color32> before = texture.GetPixels32();
    const std::uint64_t version = texture.version();
    // Some cases expect the same words, so a message left from the case before could satisfy the
    // check below.
    logs().Clear();
    EXPECT_FALSE(ImageCodec::Decode(texture, c.bytes));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture.GetPixels32(), before);
    EXPECT_EQ(texture.version(), version);
    EXPECT_TRUE(logs().Contains(LogLevel::Error, c.reason));
  }
}

TEST_F(ImageCodecTest, JpgRoundTripIsCloseAndKeepsTheRowOrder) {
  Texture2D source(16, 16, TextureFormat::RGB24);
  for (int y = 0; y < 16; ++y) {
    // The colours meet at row 8, on the border of JPG's 8 x 8 blocks.
    for (int x = 0; x < 16; ++x) source.SetPixel(x, y, y < 8 ? Color::red : Color::blue);
  }
  const std::vector<std::uint8_t> jpg = ImageCodec::EncodeJpg(source, 95);
  ASSERT_TRUE(ImageCodec::IsJpg(jpg));
  Texture2D decoded(1, 1);
  ASSERT_TRUE(ImageCodec::Decode(decoded, jpg));
  EXPECT_EQ(decoded.format(), TextureFormat::RGB24);
  ASSERT_EQ(decoded.width(), 16);
  // Rows 2 and 13 lie well away from the border at row 8, where compression may mix the two
  // colours. Swapped rows would exchange red and blue here.
  const Color bottom = decoded.GetPixel(4, 2);
  const Color top = decoded.GetPixel(4, 13);
  EXPECT_GT(bottom.r, 0.9f);
  EXPECT_LT(bottom.b, 0.1f);
  EXPECT_GT(top.b, 0.9f);
  EXPECT_LT(top.r, 0.1f);
  EXPECT_EQ(decoded.GetPixel(0, 0).a, 1.0f);
}

}  // namespace
}  // namespace engine::test
