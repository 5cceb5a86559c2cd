#pragma once

// The game's list helpers; the framework's (Zarn::Core::Collections::ListExtension) have others.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "framework/services/core/list_extension.h"

namespace TuffinWickley::Extensions::ListExtension {

// `num` distinct elements in random order: the indices are shuffled with the framework's shared
// shuffle and the first `num` taken (all of them when `num` is larger, none when it is not
// positive). Nothing for an empty array.
template <class T>
std::vector<T> GetRandomCount(std::span<const T> array, int num) {
  if (array.empty()) return {};
  std::vector<std::int32_t> indices(array.size());
  std::iota(indices.begin(), indices.end(), 0);
  Zarn::Core::Collections::ListExtension::Shuffle(indices);
  const std::size_t count = std::min(array.size(), static_cast<std::size_t>(std::max(num, 0)));
  std::vector<T> picked;
  picked.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    picked.push_back(array[static_cast<std::size_t>(indices[i])]);
  }
  return picked;
}

template <class T>
std::vector<T> GetRandomCount(const std::vector<T>& array, int num) {
  return GetRandomCount(std::span<const T>(array), num);
}

}  // namespace TuffinWickley::Extensions::ListExtension
