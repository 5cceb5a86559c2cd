/*
 * Produces numbers from a four-word xorshift state, with a queue of scripted integers that integer
 * draws use up first. Integer ranges leave out the upper bound, while the float range can reach
 * both ends. Two shared streams start from the clock on first use, and the test reset gives both
 * fixed seeds and empty scripts.
 */
#include "engine/runtime/random.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

void RandomStream::Seed(std::uint32_t seed) {
  // Each word derives from the previous one, so neighbouring seeds give unrelated streams and the
  // state is never all zero (which xorshift could not leave).
  constexpr std::uint32_t kMultiplier = 1812433253u;
  _x = seed;
  // The added 1 is what rules out an all-zero state: seed 0 gives _y = 1 and _z = 1812433254.
  _y = _x * kMultiplier + 1;
  _z = _y * kMultiplier + 1;
  _w = _z * kMultiplier + 1;
}

std::uint32_t RandomStream::NextUInt() {
  const std::uint32_t t = _x ^ (_x << 11);
  _x = _y;
  _y = _z;
  _z = _w;
  _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
  return _w;
}

// Callers must ensure min < max, since a span of 0 would divide by zero below.
int RandomStream::DrawInt(int min, int max) {
  if (!_scripted.empty()) {
    const int value = _scripted.front();
    // Checked before the pop, so a rejected value stays at the front and the next integer draw
    // meets it again.
    if (value < min || value >= max) {
      throw std::out_of_range("scripted random value " + std::to_string(value) + " is outside [" +
                              std::to_string(min) + ", " + std::to_string(max) + ")");
    }
    _scripted.pop_front();
    return value;
  }
  // 64-bit span: Range(INT_MIN, INT_MAX) must not overflow.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // For [-3, 5) the span is 8; a raw 21 leaves 5, which gives 2.
  return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

int RandomStream::Range(int min, int max) {
  // An empty or reversed range returns min without a draw, so neither stream nor script advances.
  // Next throws on a reversed range instead.
  if (max <= min) {
    return min;
  }
  return DrawInt(min, max);
}

float RandomStream::Value() {
  // 23 bits convert to float exactly, so the largest draw divides to exactly 1.
  constexpr std::uint32_t kMantissa = 0x7FFFFFu;
  return static_cast<float>(NextUInt() & kMantissa) / static_cast<float>(kMantissa);
}

float RandomStream::Range(float min, float max) {
  const float t = Value();
  // Weighted so that t == 0 and t == 1 give min and max exactly; clamped against rounding.
  const float value = min * (1.0f - t) + max * t;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int RandomStream::Next(int maxExclusive) {
  if (maxExclusive < 0) {
    throw std::invalid_argument("Next: maxExclusive must not be negative");
  }
  return maxExclusive == 0 ? 0 : DrawInt(0, maxExclusive);
}

int RandomStream::Next(int min, int maxExclusive) {
  if (min > maxExclusive) {
    throw std::invalid_argument("Next: min must not exceed maxExclusive");
  }
  return min == maxExclusive ? min : DrawInt(min, maxExclusive);
}

double RandomStream::NextDouble() {
  constexpr double kTwoTo32 = 4294967296.0;
  // A double holds any 32-bit value exactly, so the result stays below 1.
  return static_cast<double>(NextUInt()) / kTwoTo32;
}

void RandomStream::ScriptInts(std::vector<int> values) {
  _scripted.insert(_scripted.end(), values.begin(), values.end());
}

void RandomStream::ClearScript() { _scripted.clear(); }

namespace {

std::uint32_t ClockSeed(std::uint32_t salt) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // Folds the high half of the clock count into the low one; the differing salts keep the two
  // streams apart even on equal readings.
  return static_cast<std::uint32_t>(now) ^ static_cast<std::uint32_t>(now >> 32) ^ salt;
}

}  // namespace

RandomStream& Random::Global() {
  static RandomStream stream(ClockSeed(0x9E3779B9u));
  return stream;
}

RandomStream& Random::Shared() {
  static RandomStream stream(ClockSeed(0x85EBCA6Bu));
  return stream;
}

void Random::ResetForTests() {
  Global().Seed(kGlobalTestSeed);
  Global().ClearScript();
  Shared().Seed(kSharedTestSeed);
  Shared().ClearScript();
}

}  // namespace engine
