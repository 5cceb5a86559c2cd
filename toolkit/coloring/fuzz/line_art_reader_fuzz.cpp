// Feeds arbitrary bytes to the line-art reader, as a whole picture file and as a bare RLE64 run
// section (what the creative minigames keep in their assets). Whatever the input: reading fails
// only with EndOfDataError or std::out_of_range, never reads past the input nor reserves more
// than the picture-size limit, and a picture that was read writes back in its own format and
// reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/rle_decompressor.h"
#include "toolkit/coloring/rle_compression/rle_line_64.h"

namespace {

using namespace Zarn::Game::Coloring::Core;
using namespace Zarn::Game::Coloring::Core::RLECompression;

void CheckPictureFile(std::span<const std::uint8_t> input) {
  std::unique_ptr<RGBAPaletteImage> picture;
  try {
    picture = std::make_unique<RGBAPaletteImage>(input);
  } catch (const EndOfDataError&) {
    return;
  } catch (const std::out_of_range&) {
    return;
  }
  if (picture->Width() == 0 || picture->Height() == 0) return;  // nothing to write

  // Each reader yields only values its own writer can hold, so writing back cannot be refused.
  ByteReader header(input);
  const auto format = static_cast<RLEFormat>(header.ReadInt32());
  const std::vector<std::uint8_t> file = picture->EncodeToRLE(format);
  const RGBAPaletteImage again(file);
  if (again.Width() != picture->Width() || again.Height() != picture->Height() ||
      again.DownSample() != picture->DownSample() ||
      again.ColorsCount() != picture->ColorsCount() || again.GetBytes() != picture->GetBytes()) {
    std::abort();
  }
  for (int i = 0; i < again.ColorsCount(); ++i) {
    if (again.GetColor(i) != picture->GetColor(i)) std::abort();
  }
}

void CheckRunSection(std::span<const std::uint8_t> input) {
  ByteReader reader(input);
  RLEDecompressor decompressor(std::make_unique<RLELine64Reader>());
  try {
    decompressor.Read(reader);
    const std::vector<std::uint8_t> bytes = decompressor.Decompress();
    if (bytes.size() != decompressor.ExpandedSize()) std::abort();
  } catch (const EndOfDataError&) {
  } catch (const std::out_of_range&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CheckPictureFile(input);
  CheckRunSection(input);
  return 0;
}
