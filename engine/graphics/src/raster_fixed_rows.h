#pragma once

// Unit rows (raster_unit_rows.h) in 16-bit fixed point, two pixels a step: every channel as a
// fraction of 65535 (a byte b is b * 257), products by the high half of a 16 x 16-bit multiply.
// Each step is off by at most 1/65536 of the whole, so a pixel stays within a few hundredths of
// a byte of the float arithmetic before the last rounding. For tints in [0, 1] only (the tint is
// a fraction too). SSE2, with filtered rows four pixels a step in AVX2 where the processor has it.

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graphics/pixel_view.h"
#include "engine/graphics/shader.h"
#include "raster_fixed_rows_avx2.h"

namespace engine::detail {

// Without kFiltered each pixel is the texel of row 0 (nearest); with it, the texels of rows 0 and
// 1 and their right neighbours, weighted by (tx, ty).
template <BlendMode kBlend, bool kFiltered>
class FixedRow {
 public:
  FixedRow(float tx, float ty, const std::uint16_t (&tint)[4], bool tinted, bool opaqueAlpha)
      : FixedRow(Weight(tx), Weight(ty), tint, tinted, opaqueAlpha) {}
  // With the weights already in 1/65535 units (Weight).
  FixedRow(std::uint16_t wx, std::uint16_t wy, const std::uint16_t (&tint)[4], bool tinted,
           bool opaqueAlpha)
      : _tinted(tinted), _opaqueAlpha(opaqueAlpha) {
#if defined(TUFFIN_RASTER_AVX2)
    _weights = {wx, wy, {tint[0], tint[1], tint[2], tint[3]}, tinted, opaqueAlpha};
#endif
    _wx1 = Splat(wx);
    _wx0 = _mm_sub_epi16(Splat(0xFFFF), _wx1);
    _wy1 = Splat(wy);
    _wy0 = _mm_sub_epi16(Splat(0xFFFF), _wy1);
    const auto lane = [&](int i) { return static_cast<short>(tint[i]); };
    _tint = _mm_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3));
  }

  // A filter weight in [0, 1] in 1/65535 units.
  static std::uint16_t Weight(float t) {
    return static_cast<std::uint16_t>(std::clamp(t, 0.0f, 1.0f) * 65535.0f + 0.5f);
  }

  // `count` pixels from the texels at `row0` and `row1` on, in order (with kFiltered, the texel
  // after the last one is read too).
  void Run(std::uint8_t* pixel, const std::uint8_t* row0, const std::uint8_t* row1,
           int count) const {
    int i = 0;
#if defined(TUFFIN_RASTER_AVX2)
    if constexpr (kFiltered) {
      if (count >= 4 && HasAvx2()) i = RunFilteredAvx2<kBlend>(pixel, row0, row1, count, _weights);
    }
#endif
    const __m128i none = _mm_setzero_si128();
    for (; i + 1 < count; i += 2) {
      const std::uint8_t* a = row0 + i * 4;
      const std::uint8_t* c = row1 + i * 4;
      if constexpr (kFiltered) {
        Shade(pixel + i * 4, LoadTwo(a), LoadTwo(a + 4), LoadTwo(c), LoadTwo(c + 4), true);
      } else {
        Shade(pixel + i * 4, LoadTwo(a), none, none, none, true);
      }
    }
    if (i < count) {
      const std::uint8_t* a = row0 + i * 4;
      const std::uint8_t* c = row1 + i * 4;
      if constexpr (kFiltered) {
        Shade(pixel + i * 4, LoadOne(a), LoadOne(a + 4), LoadOne(c), LoadOne(c + 4), false);
      } else {
        Shade(pixel + i * 4, LoadOne(a), none, none, none, false);
      }
    }
  }

  // `count` pixels from texel column `x` on, each column folded in by the wrap mode: where a
  // row reaches past the texture's edge.
  void RunWrapped(std::uint8_t* pixel, const PixelView& texture, const std::uint8_t* row0,
                  const std::uint8_t* row1, int x, int count) const {
    for (int i = 0; i < count; ++i) {
      const std::size_t a = static_cast<std::size_t>(texture.WrapX(x + i)) * 4;
      const std::size_t b = static_cast<std::size_t>(kFiltered ? texture.WrapX(x + i + 1) : 0) * 4;
      Shade(pixel + i * 4, LoadOne(row0 + a), LoadOne(row0 + b), LoadOne(row1 + a),
            LoadOne(row1 + b), false);
    }
  }

  // `count` pixels whose texel columns were folded in beforehand: pixel i reads the texels at
  // byte offsets at[i] and next[i] of each row.
  void RunColumns(std::uint8_t* pixel, const std::uint8_t* row0, const std::uint8_t* row1,
                  const std::uint32_t* at, const std::uint32_t* next, int count) const {
    for (int i = 0; i < count; ++i) {
      Shade(pixel + i * 4, LoadOne(row0 + at[i]), LoadOne(row0 + next[i]), LoadOne(row1 + at[i]),
            LoadOne(row1 + next[i]), false);
    }
  }

 private:
  static __m128i Splat(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
  static __m128i LoadTwo(const std::uint8_t* at) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
  }
  static __m128i LoadOne(const std::uint8_t* at) {
    std::int32_t bits;
    std::memcpy(&bits, at, 4);
    return _mm_cvtsi32_si128(bits);
  }
  // Bytes as 16-bit fractions: b * 257 is b in both halves.
  static __m128i Widen(__m128i bytes) { return _mm_unpacklo_epi8(bytes, bytes); }
  static __m128i Lerp(__m128i a, __m128i b, __m128i wa, __m128i wb) {
    return _mm_add_epi16(_mm_mulhi_epu16(a, wa), _mm_mulhi_epu16(b, wb));
  }

  // One pixel (`two` false) or two at `pixel`, from their texels as loaded.
  void Shade(std::uint8_t* pixel, __m128i t00, [[maybe_unused]] __m128i t10,
             [[maybe_unused]] __m128i t01, [[maybe_unused]] __m128i t11, bool two) const {
    __m128i value = Widen(t00);
    if constexpr (kFiltered) {
      value = Lerp(Lerp(value, Widen(t10), _wx0, _wx1), Lerp(Widen(t01), Widen(t11), _wx0, _wx1),
                   _wy0, _wy1);
    }
    if (_tinted) value = _mm_mulhi_epu16(value, _tint);
    if constexpr (kBlend == BlendMode::Alpha) {
      const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(value, 0xFF), 0xFF);
      const __m128i factor = _mm_or_si128(alpha, _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1));
      const __m128i dst = Widen(two ? LoadTwo(pixel) : LoadOne(pixel));
      value = _mm_add_epi16(_mm_mulhi_epu16(value, factor),
                            _mm_mulhi_epu16(dst, _mm_sub_epi16(Splat(0xFFFF), alpha)));
    }
    // round(v / 257): v * 255 / 256 in the high half, then to the nearest 256th.
    const __m128i rounded =
        _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(value, Splat(65280)), Splat(128)), 8);
    __m128i bytes = _mm_packus_epi16(rounded, rounded);
    if (_opaqueAlpha) bytes = _mm_or_si128(bytes, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    if (two) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), bytes);
    } else {
      const std::int32_t bits = _mm_cvtsi128_si32(bytes);
      std::memcpy(pixel, &bits, 4);
    }
  }

  __m128i _wx0, _wx1, _wy0, _wy1, _tint;
#if defined(TUFFIN_RASTER_AVX2)
  FixedWeights _weights;
#endif
  bool _tinted;
  bool _opaqueAlpha;
};

}  // namespace engine::detail

#endif
