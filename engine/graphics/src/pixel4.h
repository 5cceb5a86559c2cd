#pragma once

// One RGBA pixel as four floats in one vector register, for the rasterizer's span loops. Every
// operation is the same IEEE single-precision arithmetic the scalar Color code does channel by
// channel, so a span drawn with these gives the very bytes a pixel-by-pixel draw gives. SSE2 (the
// x86-64 baseline) where the compiler has it, the compiler's generic vectors elsewhere.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/color.h"

namespace engine::detail {

#if defined(__SSE2__)
using Pixel4 = __m128;
#else
using Pixel4 = float __attribute__((vector_size(16)));
#endif

inline Pixel4 Splat(float value) { return Pixel4{value, value, value, value}; }

inline Pixel4 FromColor(const Color& color) { return Pixel4{color.r, color.g, color.b, color.a}; }

inline Color ToColor(Pixel4 value) { return {value[0], value[1], value[2], value[3]}; }

// (a, a, a, 1): what Alpha blending multiplies a source pixel by.
inline Pixel4 AlphaFactor(Pixel4 value) { return Pixel4{value[3], value[3], value[3], 1.0f}; }

// Four stored bytes as floats in byte units (0..255).
inline Pixel4 LoadBytes(const std::uint8_t* pixel) {
#if defined(__SSE2__)
  std::int32_t bits;
  std::memcpy(&bits, pixel, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero), zero);
  return _mm_cvtepi32_ps(wide);
#else
  return Pixel4{static_cast<float>(pixel[0]), static_cast<float>(pixel[1]),
                static_cast<float>(pixel[2]), static_cast<float>(pixel[3])};
#endif
}

// Each channel in [0, 1] stored as a byte rounded to nearest, NaN and below 0 as 0: FastByte on
// all four. With `opaqueAlpha` the alpha byte is 255 (RGB24).
inline void StoreBytes(std::uint8_t* pixel, Pixel4 value, bool opaqueAlpha) {
#if defined(__SSE2__)
  // max(NaN, 0) is 0: SSE's max returns its second operand when either is NaN.
  const __m128 clamped = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  const __m128i whole =
      _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  const __m128i words = _mm_packs_epi32(whole, whole);
  std::int32_t bits = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
  if (opaqueAlpha) bits |= static_cast<std::int32_t>(0xFF000000u);
  std::memcpy(pixel, &bits, 4);
#else
  for (int i = 0; i < 4; ++i) {
    const float channel = value[i];
    pixel[i] = !(channel > 0.0f) ? 0
               : channel >= 1.0f ? 255
                                 : static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
  }
  if (opaqueAlpha) pixel[3] = 255;
#endif
}

}  // namespace engine::detail
