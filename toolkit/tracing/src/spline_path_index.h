#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/mathf.h"

namespace Zarn::Game::LearnWrite::detail {

// The dot an amount in [0, 1] stands for along a row of `count` dots: amount × (count − 1)
// rounded to the nearest index, halves to even. Amounts outside [0, 1] are held to one step
// beyond the row's ends and a NaN counts as 0, so an index never runs far past the row.
inline std::int32_t DotIndex(float amount, std::size_t count) {
  const float last = static_cast<float>(count) - 1.0f;
  const float at = engine::Mathf::Clamp(amount * last, -1.0f, last < 0.0f ? 0.0f : last + 1.0f);
  return engine::Mathf::RoundToInt(at);
}

}  // namespace Zarn::Game::LearnWrite::detail
