// Builds PNG and JPG pictures from the fuzzer's bytes as structures rather than as raw bytes, so
// that the engine's own checks before decoding are what gets explored: the system codecs are not
// instrumented, and raw mutations rarely get past their headers. A picture declares any size
// (zero, at the limits, past them, past 32 bits), carries whole, short or far too much pixel
// data (a small file that inflates without end) and may be cut anywhere. Whatever it is:
// - a declared size past the limits is refused, before any pixel is decoded;
// - a picture that decodes has exactly its declared size, within the limits, and its pixels;
// - a cut picture does not decode;
// - a whole PNG within the limits, with just its rows, decodes, and so does an unaltered JPG;
// - a picture that does not decode leaves the texture as it was.

#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "engine/loop/engine.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"

namespace {

using engine::ImageCodec;
using engine::fuzz::Require;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxInput = 4096;
// The most pixel data a picture carries, inflated: far more than a small picture needs, well
// within what a run may spend on one input.
constexpr std::size_t kMaxInflated = std::size_t{8} << 20;

// Sizes at and around the limits, and some no picture has.
std::uint32_t DeclaredSide(FuzzedDataProvider& in) {
  static constexpr std::array<std::uint32_t, 16> kSides = {
      0, 1, 2, 3, 7, 16, 255, 4095, 4096, 4097, 8191, 8192, 8193, 16384, 0x7FFFFFFF, 0xFFFFFFFF};
  if (in.ConsumeBool()) return kSides[in.ConsumeIntegralInRange<std::size_t>(0, kSides.size() - 1)];
  return in.ConsumeIntegralInRange<std::uint32_t>(1, 40);
}

bool WithinLimits(std::uint64_t width, std::uint64_t height) {
  return width >= 1 && height >= 1 && width <= ImageCodec::kMaxDecodedSide &&
         height <= ImageCodec::kMaxDecodedSide && width * height <= ImageCodec::kMaxDecodedPixels;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian(png, static_cast<std::uint32_t>(
                        crc32(0, png.data() + typeAt, static_cast<uInt>(data.size() + 4))));
}

Bytes Deflated(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// The PNG colour types with the bit depths each allows, and their channels.
struct PngKind {
  std::uint8_t colorType;
  std::uint8_t depth;
  int channels;
};
constexpr std::array<PngKind, 13> kPngKinds = {{{0, 1, 1},
                                                {0, 8, 1},
                                                {0, 16, 1},
                                                {2, 8, 3},
                                                {2, 16, 3},
                                                {3, 1, 1},
                                                {3, 4, 1},
                                                {3, 8, 1},
                                                {4, 8, 2},
                                                {4, 16, 2},
                                                {6, 8, 4},
                                                {6, 16, 4},
                                                {6, 7, 4}}};  // the last is no valid depth

struct Picture {
  Bytes bytes;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool cut = false;
  bool shouldDecode = false;  // whole, valid and within the limits
  // The codec takes the header, so the size comes to the engine's own check.
  bool checkedByTheEngine = false;
};

Picture MakePng(FuzzedDataProvider& in) {
  Picture picture;
  picture.width = DeclaredSide(in);
  picture.height = DeclaredSide(in);
  const PngKind kind = kPngKinds[in.ConsumeIntegralInRange<std::size_t>(0, kPngKinds.size() - 1)];
  const bool interlaced = in.ConsumeIntegralInRange(0, 3) == 0;
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  picture.bytes.assign(signature, signature + 8);

  Bytes header;
  PutBigEndian(header, picture.width);
  PutBigEndian(header, picture.height);
  header.insert(header.end(),
                {kind.depth, kind.colorType, 0, 0, static_cast<std::uint8_t>(interlaced)});
  PutChunk(picture.bytes, "IHDR", header);
  if (kind.colorType == 3) {
    Bytes palette(3 * 16);
    for (std::uint8_t& entry : palette) entry = in.ConsumeIntegral<std::uint8_t>();
    PutChunk(picture.bytes, "PLTE", palette);
  }

  // Rows: a filter byte each, then the samples (palette indices stay below 16).
  const std::uint64_t rowBytes =
      1 + (static_cast<std::uint64_t>(picture.width) * kind.channels * kind.depth + 7) / 8;
  const std::uint64_t imageBytes = rowBytes * picture.height;
  std::uint64_t inflated = 0;
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      inflated = imageBytes;  // just the rows
      break;
    case 1:
      inflated = imageBytes / 2;  // short
      break;
    case 2:
      inflated = imageBytes * 64 + 4096;  // far too much: a small file that inflates hugely
      break;
    default:
      inflated = in.ConsumeIntegralInRange<std::uint64_t>(0, 1 << 16);
  }
  const bool wholeRows = inflated == imageBytes && inflated <= kMaxInflated;
  Bytes raw(static_cast<std::size_t>(std::min<std::uint64_t>(inflated, kMaxInflated)), 0);
  if (kind.colorType != 3) {
    for (std::size_t i = 0; i < raw.size() && i < 512; ++i)
      raw[i] = in.ConsumeIntegral<std::uint8_t>();
    for (std::size_t row = 0; row < raw.size(); row += rowBytes)
      raw[row] = raw[row] % 5;  // filters
  }
  const Bytes data = Deflated(raw);
  // The stream over one or more data chunks.
  const std::size_t parts = in.ConsumeIntegralInRange<std::size_t>(1, 3);
  for (std::size_t part = 0, at = 0; part < parts; ++part) {
    const std::size_t end =
        part + 1 == parts ? data.size() : std::min(data.size(), at + data.size() / parts);
    PutChunk(picture.bytes, "IDAT",
             Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(end)));
    at = end;
  }
  const std::size_t imageEnd = picture.bytes.size();
  PutChunk(picture.bytes, "IEND", {});

  if (in.ConsumeIntegralInRange(0, 3) == 0) {
    const std::size_t cutAt = in.ConsumeIntegralInRange<std::size_t>(0, imageEnd - 1);
    picture.bytes.resize(cutAt);
    picture.cut = true;
  }
  picture.shouldDecode = !picture.cut && wholeRows && !interlaced && kind.depth != 7 &&
                         WithinLimits(picture.width, picture.height);
  // libpng refuses a side of 0 or over its own limit of a million, and invalid depths, itself.
  picture.checkedByTheEngine = !picture.cut && kind.depth != 7 && picture.width >= 1 &&
                               picture.height >= 1 && picture.width <= 1'000'000 &&
                               picture.height <= 1'000'000;
  return picture;
}

// Where the baseline frame header (FF C0) of a JPG starts, walking its marker segments; 0 when
// there is none.
std::size_t FrameHeader(const Bytes& jpg) {
  for (std::size_t at = 2; at + 9 < jpg.size() && jpg[at] == 0xFF;) {
    if (jpg[at + 1] == 0xC0) return at;
    if (jpg[at + 1] == 0xDA) return 0;  // the scan: no frame header came before it
    at += 2 + (static_cast<std::size_t>(jpg[at + 2]) << 8 | jpg[at + 3]);
  }
  return 0;
}

Picture MakeJpg(FuzzedDataProvider& in) {
  Picture picture;
  // A real picture from the encoder, then its frame header says another size, perhaps.
  const int width = in.ConsumeIntegralInRange(1, 24);
  const int height = in.ConsumeIntegralInRange(1, 24);
  engine::Texture2D source(width, height, engine::TextureFormat::RGB24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      source.SetPixel(x, y,
                      engine::Color(in.ConsumeProbability<float>(), in.ConsumeProbability<float>(),
                                    in.ConsumeProbability<float>(), 1.0f));
    }
  }
  picture.bytes = ImageCodec::EncodeJpg(source, in.ConsumeIntegralInRange(1, 100));
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  bool altered = false;
  if (in.ConsumeBool()) {
    if (const std::size_t frame = FrameHeader(picture.bytes); frame != 0) {
      picture.height = DeclaredSide(in) & 0xFFFF;
      picture.width = DeclaredSide(in) & 0xFFFF;
      picture.bytes[frame + 5] = static_cast<std::uint8_t>(picture.height >> 8);
      picture.bytes[frame + 6] = static_cast<std::uint8_t>(picture.height);
      picture.bytes[frame + 7] = static_cast<std::uint8_t>(picture.width >> 8);
      picture.bytes[frame + 8] = static_cast<std::uint8_t>(picture.width);
      altered = true;
    }
  }
  if (in.ConsumeIntegralInRange(0, 3) == 0) {
    picture.bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, picture.bytes.size() - 1));
    picture.cut = true;
  }
  picture.shouldDecode = !picture.cut && !altered;
  // libjpeg refuses a side of 0 or over 65,500 itself.
  picture.checkedByTheEngine = !picture.cut && picture.width >= 1 && picture.height >= 1 &&
                               picture.width <= 65'500 && picture.height <= 65'500;
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Decoding makes textures, which are engine objects; no module is needed.
  [[maybe_unused]] static engine::Engine& engine = engine::fuzz::MakeQuietEngine();
  if (size > kMaxInput) return 0;
  FuzzedDataProvider in(data, size);
  const Picture picture = in.ConsumeBool() ? MakePng(in) : MakeJpg(in);

  engine::Texture2D texture(2, 2, engine::TextureFormat::RGBA32);
  texture.SetPixel(1, 0, engine::Color::magenta);
  const std::vector<engine::Color32> before = texture.GetPixels32();
  std::string error;
  const bool decoded = ImageCodec::Decode(texture, picture.bytes, error);
  if (!WithinLimits(picture.width, picture.height)) Require(!decoded);
  if (picture.checkedByTheEngine && !WithinLimits(picture.width, picture.height)) {
    Require(error.find("beyond the limit") != std::string::npos);  // refused before decoding
  }
  if (picture.cut) Require(!decoded);
  if (picture.shouldDecode) Require(decoded);
  if (!decoded) {
    Require(!error.empty());
    Require(texture.width() == 2 && texture.height() == 2 &&
            texture.format() == engine::TextureFormat::RGBA32 && texture.GetPixels32() == before);
    return 0;
  }
  Require(static_cast<std::uint32_t>(texture.width()) == picture.width &&
          static_cast<std::uint32_t>(texture.height()) == picture.height);
  Require(WithinLimits(picture.width, picture.height));
  Require(texture.storage().size() == static_cast<std::size_t>(texture.width()) *
                                          static_cast<std::size_t>(texture.height()) * 4);
  return 0;
}
