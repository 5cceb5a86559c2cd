#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// Gradient noise in two dimensions, about 0..1, smooth, equal to 0.5 at every integer lattice
// point. The exact values are ours; callers only rely on the range and the smoothness.
namespace Zarn::Core::detail {

// A fixed permutation of 0..255 (a seeded Fisher-Yates pass), doubled to skip index wrapping.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) {
    p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
    const std::uint8_t swap = p[static_cast<std::size_t>(i)];
    p[static_cast<std::size_t>(i)] = p[j];
    p[j] = swap;
  }
  std::array<std::uint8_t, 512> doubled{};
  for (std::size_t i = 0; i < 512; ++i) {
    doubled[i] = p[i & 255];
  }
  return doubled;
}

inline constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float Gradient(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

inline float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return 0.5f;  // no lattice cell to sample
  }
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Wrap the lattice cell into the table; the casts stay defined for any finite input.
  const auto xi =
      static_cast<std::size_t>(static_cast<std::int64_t>(std::fmod(fx, 256.0f) + 256.0f) & 255);
  const auto yi =
      static_cast<std::size_t>(static_cast<std::int64_t>(std::fmod(fy, 256.0f) + 256.0f) & 255);
  const float dx = x - fx;
  const float dy = y - fy;
  const float u = Fade(dx);
  const float v = Fade(dy);

  const auto& p = kPermutation;
  const std::uint8_t aa = p[p[xi] + yi];
  const std::uint8_t ab = p[p[xi] + yi + 1];
  const std::uint8_t ba = p[p[xi + 1] + yi];
  const std::uint8_t bb = p[p[xi + 1] + yi + 1];

  const float bottom =
      Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1.0f, dy) - Gradient(aa, dx, dy));
  const float top = Gradient(ab, dx, dy - 1.0f) +
                    u * (Gradient(bb, dx - 1.0f, dy - 1.0f) - Gradient(ab, dx, dy - 1.0f));
  const float n = bottom + v * (top - bottom);  // within about -1..1
  return (n + 1.0f) * 0.5f;
}

}  // namespace Zarn::Core::detail
