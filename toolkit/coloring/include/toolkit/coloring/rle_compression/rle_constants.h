#pragma once

#include <cstdint>

namespace Zarn::Game::Coloring::Core::RLECompression {

// One byte per run: the value in bits 7-6, the offset (run length - 1) in bits 5-0.
struct RLE64Const {
  static constexpr int lineMax = 64;
  static constexpr int offsetMask = 63;
  static constexpr int offset = 6;
};

// Two bytes per run: value, then offset. The writer stops at 255 although an offset byte could
// say 256; readers accept both.
struct RLE256Const {
  static constexpr int lineMax = 255;
};

// One byte per run: bit 7 clear is a run of zeros with the offset in bits 6-0; bit 7 set packs
// value - 1 and the offset into the 7 bits below it.
struct RLEAdaptiveConst {
  static constexpr int value0LineMax = 127;
  static constexpr int maxBpp = 7;
  static constexpr int value0Bpp = 1;
};

// Largest picture, in pixels (one byte each), that a line-art file may describe and that
// a run section may expand to. Line art is drawn at most 2048 x 2048, so this leaves ample room
// while a hostile size field cannot make a reader reserve gigabytes.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{8192} * 8192;

}  // namespace Zarn::Game::Coloring::Core::RLECompression
