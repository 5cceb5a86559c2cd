#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/random.h"

// Random picks and shuffles. Which generator each operation uses is fixed: picks draw from the
// engine's global generator, shuffles from the one shared list generator, so a test that scripts
// one stream never disturbs the other.
namespace Zarn::Core::Collections::ListExtension {

// The generator every shuffle draws from.
inline engine::RandomStream& Random() { return engine::Random::Shared(); }

// Fisher-Yates from the end: for n from the count down to 1, draw k in [0, n) and swap the
// elements at k and n - 1. Exactly count draws; the last (bound 1) always gives 0.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List> && std::swappable<std::ranges::range_reference_t<List>>
void Shuffle(List&& list) {
  auto first = std::ranges::begin(list);
  for (auto n = static_cast<std::int32_t>(std::ranges::size(list)); n > 0; --n) {
    const std::int32_t k = Random().Next(n);
    std::ranges::swap(first[k], first[n - 1]);
  }
}

// A shuffled copy in a new list; the sequence itself is left as it was.
template <std::ranges::input_range Sequence>
std::vector<std::ranges::range_value_t<Sequence>> ShuffleElements(const Sequence& list) {
  std::vector<std::ranges::range_value_t<Sequence>> result(std::ranges::begin(list),
                                                           std::ranges::end(list));
  Shuffle(result);
  return result;
}

// A uniformly chosen element, or the default value (nothing drawn) when the list is empty.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List> std::ranges::range_value_t<List> GetRandom(
    const List& list) {
  const auto count = static_cast<std::int32_t>(std::ranges::size(list));
  if (count == 0) {
    return std::ranges::range_value_t<List>{};
  }
  return std::ranges::begin(list)[engine::Random::Global().Range(0, count)];
}

// The element at a uniformly chosen position in enumeration order. The sequence is enumerated
// once to count it and once more to reach the element, so it must give the same elements twice.
template <std::ranges::forward_range Sequence>
requires(!std::ranges::random_access_range<Sequence>)
    std::ranges::range_value_t<Sequence> GetRandom(const Sequence& list) {
  const auto count = static_cast<std::int32_t>(std::ranges::distance(list));
  if (count == 0) {
    return std::ranges::range_value_t<Sequence>{};
  }
  return *std::ranges::next(std::ranges::begin(list), engine::Random::Global().Range(0, count));
}

// Takes a uniformly chosen element out of the list (later elements move down by one); the
// default value and no change when the list is empty.
template <class List>
requires std::ranges::random_access_range<List> && requires(List& l) { l.erase(l.begin()); }
std::ranges::range_value_t<List> RemoveRandom(List& list) {
  const auto count = static_cast<std::int32_t>(std::ranges::size(list));
  if (count == 0) {
    return std::ranges::range_value_t<List>{};
  }
  const auto at = list.begin() + engine::Random::Global().Range(0, count);
  std::ranges::range_value_t<List> item = std::move(*at);
  list.erase(at);
  return item;
}

// The element with the smallest distance, the first of equals; the default value when no element
// has a distance below the largest finite float (an empty sequence, or only NaN or infinite
// distances). The distance is asked once per element.
template <std::ranges::input_range Sequence, class DistanceGetter>
requires std::is_invocable_r_v<float, DistanceGetter&, std::ranges::range_reference_t<Sequence>>
    std::ranges::range_value_t<Sequence> Nearest(const Sequence& list,
                                                 DistanceGetter distanceGetter) {
  std::ranges::range_value_t<Sequence> best{};
  float bestDistance = std::numeric_limits<float>::max();
  for (auto&& element : list) {
    const float distance = distanceGetter(element);
    if (distance < bestDistance) {
      best = element;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace Zarn::Core::Collections::ListExtension
