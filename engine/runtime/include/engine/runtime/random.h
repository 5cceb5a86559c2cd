#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// One xorshift128 generator. Main thread only.
//
// Two families of draws share the stream:
//   - the engine's: Range(int, int) excludes the maximum, Range(float, float) and Value() include
//     both ends; they are lenient (a degenerate int range returns min);
//   - the language runtime's: Next(...) and NextDouble() in [0, 1); they reject inverted ranges.
//
// Tests can script the int draws (Range(int, int) and Next) to pin which value comes out.
class RandomStream {
 public:
  explicit RandomStream(std::uint32_t seed) { Seed(seed); }

  void Seed(std::uint32_t seed);

  std::uint32_t NextUInt();

  // [min, max). When max <= min it returns min and consumes neither a draw nor a scripted value.
  int Range(int min, int max);
  // [min, max], both ends reachable; min > max is allowed and mirrors the range.
  float Range(float min, float max);
  // [0, 1], both ends reachable.
  float Value();

  // [0, maxExclusive); 0 when maxExclusive is 0; throws std::invalid_argument when negative.
  int Next(int maxExclusive);
  // [min, maxExclusive); min when they are equal; throws std::invalid_argument when min > max.
  int Next(int min, int maxExclusive);
  // [0, 1).
  double NextDouble();

  // The next int draws return these values (after any still scripted), in order, without
  // advancing the generator; each is
  // checked against the range of the call that takes it (std::out_of_range otherwise). Normal
  // draws resume when the script runs out.
  void ScriptInts(std::vector<int> values);
  void ClearScript();
  std::size_t ScriptedRemaining() const { return _scripted.size(); }

 private:
  // [min, max) with max > min, from the script or the generator.
  int DrawInt(int min, int max);

  std::uint32_t _x = 0;
  std::uint32_t _y = 0;
  std::uint32_t _z = 0;
  std::uint32_t _w = 0;
  std::deque<int> _scripted;
};

// The engine's two generators. Both start from the clock; the game never seeds them, tests do.
class Random {
 public:
  // The engine's generator, behind the static shortcuts below.
  static RandomStream& Global();
  // The shared list generator (shuffles and picks of the collection helpers).
  static RandomStream& Shared();

  static int Range(int min, int max) { return Global().Range(min, max); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }
  static void Seed(std::uint32_t seed) { Global().Seed(seed); }

  static constexpr std::uint32_t kGlobalTestSeed = 1;
  static constexpr std::uint32_t kSharedTestSeed = 2;
  // Reseeds Global with kGlobalTestSeed and Shared with kSharedTestSeed, and clears both scripts.
  static void ResetForTests();
};

}  // namespace engine
