// Reading and writing whole line-art files.
#include <limits>
#include <stdexcept>
#include <string>

#include "picture_size.h"
#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/byte_writer.h"
#include "toolkit/coloring/rle_compression/rle_adaptive_line.h"
#include "toolkit/coloring/rle_compression/rle_compressor.h"
#include "toolkit/coloring/rle_compression/rle_decompressor.h"
#include "toolkit/coloring/rle_compression/rle_line_256.h"
#include "toolkit/coloring/rle_compression/rle_line_64.h"

namespace Zarn::Game::Coloring::Core {

using namespace RLECompression;

// The constructor casts the format number straight from the data, so a number outside the named
// cases lands in the default branch and is read as RLE256 runs.
std::unique_ptr<IRLELineReader> RGBAPaletteImage::GetRLELinesReader(RLEFormat format) {
  switch (format) {
    case RLEFormat::RLEAdaptive4Bpp:
      return std::make_unique<RLEAdaptiveLineReader>(4);
    case RLEFormat::RLEAdaptive2Bpp:
      return std::make_unique<RLEAdaptiveLineReader>(2);
    case RLEFormat::RLE64:
      return std::make_unique<RLELine64Reader>();
    default:
      return std::make_unique<RLELine256Reader>();
  }
}

// The cases must mirror GetRLELinesReader: a picture written with one run layout and read with
// another would decode to different pixels.
std::unique_ptr<IRLELineWriter> RGBAPaletteImage::GetRLELinesWriter(RLEFormat format) {
  switch (format) {
    case RLEFormat::RLEAdaptive4Bpp:
      return std::make_unique<RLEAdaptiveLineWriter>(4);
    case RLEFormat::RLEAdaptive2Bpp:
      return std::make_unique<RLEAdaptiveLineWriter>(2);
    case RLEFormat::RLE64:
      return std::make_unique<RLELine64Writer>();
    default:
      return std::make_unique<RLELine256Writer>();
  }
}

// Reads the fields in the order EncodeToRLE writes them: format, down-sample, width, height,
// colour count, colours, then the run section. The size and down-sample checks come before
// anything is allocated from those numbers.
RGBAPaletteImage::RGBAPaletteImage(std::span<const std::uint8_t> rleBytes) {
  ByteReader reader(rleBytes);
  const auto format = static_cast<RLEFormat>(reader.ReadInt32());
  const std::int32_t downSample = reader.ReadInt32();
  const std::int32_t width = reader.ReadInt32();
  const std::int32_t height = reader.ReadInt32();
  const std::size_t pixelCount = CheckedPictureBytes(width, height);
  CheckDownSample(downSample);

  const std::int32_t colorCount = reader.ReadInt32();
  // A zero or negative count leaves the palette empty, and the run section follows directly.
  if (colorCount > 0) {
    const auto colors = static_cast<std::size_t>(colorCount);
    // Four bytes per colour must really be present before the reserve, so a huge count in short
    // data throws here instead of asking for a huge allocation.
    reader.Require(colors * 4, "the palette");
    _palette.reserve(colors);
    for (std::size_t i = 0; i < colors; ++i) _palette.emplace_back(reader.ReadUInt32());
  }

  RLEDecompressor decompressor(GetRLELinesReader(format));
  decompressor.Read(reader);
  // Too few runs fail before the pixels are allocated. Surplus runs are accepted: DecompressInto
  // stops once the picture is full.
  if (decompressor.ExpandedSize() < pixelCount) {
    throw std::out_of_range("the runs give " + std::to_string(decompressor.ExpandedSize()) +
                            " pixels of the " + std::to_string(width) + " x " +
                            std::to_string(height) + " picture");
  }
  _pixels.resize(pixelCount);
  decompressor.DecompressInto(_pixels);
  _downSample = downSample;
  _width = width;
  _height = height;
}

// Throws for a picture without pixels, because LoadBytes refuses an empty span. The constructor
// can read the result back.
std::vector<std::uint8_t> RGBAPaletteImage::EncodeToRLE(RLEFormat format) const {
  if (_palette.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::out_of_range(std::to_string(_palette.size()) +
                            " colours do not fit a signed 32-bit count");
  }
  RLECompressor compressor(GetRLELinesWriter(format));
  compressor.LoadBytes(_pixels);

  ByteWriter writer;
  // The 24 bytes are the five header numbers and the run count, and a run takes at most two bytes.
  // With 3 colours and 10 runs that reserves 24 + 12 + 20 = 56 bytes.
  writer.Reserve(24 + 4 * _palette.size() + 2 * compressor.Lines().size());
  writer.WriteInt32(static_cast<std::int32_t>(format));
  writer.WriteInt32(_downSample);
  writer.WriteInt32(_width);
  writer.WriteInt32(_height);
  writer.WriteInt32(static_cast<std::int32_t>(_palette.size()));
  for (const RGBAColor color : _palette) writer.WriteUInt32(color.Value());
  compressor.Compress(writer);
  return writer.Release();
}

}  // namespace Zarn::Game::Coloring::Core
