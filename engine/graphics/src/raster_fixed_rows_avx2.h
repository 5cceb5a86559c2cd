#pragma once

// Filtered fixed-point rows (raster_fixed_rows.h) four pixels a step, with AVX2 where the
// processor has it (asked once, at run time; the rest of the build stays SSE2). Every lane does
// the very arithmetic of the SSE2 rows, so which of them drew a pixel never changes it.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TUFFIN_RASTER_AVX2 1

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "engine/graphics/shader.h"

namespace engine::detail {

// A filtered row's weights and tint in 1/65535 units, as FixedRow keeps them.
struct FixedWeights {
  std::uint16_t wx;
  std::uint16_t wy;
  std::uint16_t tint[4];
  bool tinted;
  bool opaqueAlpha;
};

inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// Bytes as 16-bit fractions: b * 257 is b in both halves.
__attribute__((target("avx2"))) inline __m256i WidenAvx2(const std::uint8_t* at) {
  const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  return _mm256_or_si256(wide, _mm256_slli_epi16(wide, 8));
}

__attribute__((target("avx2"))) inline __m256i LerpAvx2(__m256i a, __m256i b, __m256i wa,
                                                        __m256i wb) {
  return _mm256_add_epi16(_mm256_mulhi_epu16(a, wa), _mm256_mulhi_epu16(b, wb));
}

// Paints whole groups of four of the `count` pixels (FixedRow<kBlend, true>::Run's contract: the
// texel after the last one is read too) and returns how many it painted.
template <BlendMode kBlend>
__attribute__((target("avx2"))) int RunFilteredAvx2(std::uint8_t* pixel, const std::uint8_t* row0,
                                                    const std::uint8_t* row1, int count,
                                                    const FixedWeights& w) {
  const __m256i full = _mm256_set1_epi16(-1);
  const __m256i wx1 = _mm256_set1_epi16(static_cast<short>(w.wx));
  const __m256i wx0 = _mm256_sub_epi16(full, wx1);
  const __m256i wy1 = _mm256_set1_epi16(static_cast<short>(w.wy));
  const __m256i wy0 = _mm256_sub_epi16(full, wy1);
  const auto t = [&](int i) { return static_cast<short>(w.tint[i]); };
  const __m256i tint = _mm256_setr_epi16(t(0), t(1), t(2), t(3), t(0), t(1), t(2), t(3), t(0), t(1),
                                         t(2), t(3), t(0), t(1), t(2), t(3));
  const __m256i alphaOne = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i toBytes = _mm256_set1_epi16(static_cast<short>(65280));
  const __m256i half = _mm256_set1_epi16(128);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint8_t* a = row0 + i * 4;
    const std::uint8_t* c = row1 + i * 4;
    __m256i value = LerpAvx2(LerpAvx2(WidenAvx2(a), WidenAvx2(a + 4), wx0, wx1),
                             LerpAvx2(WidenAvx2(c), WidenAvx2(c + 4), wx0, wx1), wy0, wy1);
    if (w.tinted) value = _mm256_mulhi_epu16(value, tint);
    std::uint8_t* out = pixel + i * 4;
    if constexpr (kBlend == BlendMode::Alpha) {
      const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(value, 0xFF), 0xFF);
      const __m256i factor = _mm256_or_si256(alpha, alphaOne);
      value = _mm256_add_epi16(_mm256_mulhi_epu16(value, factor),
                               _mm256_mulhi_epu16(WidenAvx2(out), _mm256_sub_epi16(full, alpha)));
    }
    // round(v / 257): v * 255 / 256 in the high half, then to the nearest 256th.
    const __m256i rounded =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(value, toBytes), half), 8);
    // Each 128-bit half packs its two pixels into its low eight bytes; those go side by side.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(rounded, rounded), 0x08);
    __m128i bytes = _mm256_castsi256_si128(packed);
    if (w.opaqueAlpha) bytes = _mm_or_si128(bytes, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  }
  return i;
}

}  // namespace engine::detail

#endif
