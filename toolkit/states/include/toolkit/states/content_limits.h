#pragma once

// Lists of names that content sets on the state components are walked whenever a trigger is set
// or a state entered, so each is held to a limit when it is loaded.

#include <cstddef>
#include <string_view>
#include <vector>

namespace Zarn::CoreUtils::Sources::Core {

inline constexpr std::size_t kMaxContentListLength = 256;

// Cuts `list` to kMaxContentListLength entries with a logged error naming the owner and field.
template <class T>
void LimitContentList(std::vector<T>& list, std::string_view owner, std::string_view field);

namespace detail {
void LogListCut(std::string_view owner, std::string_view field, std::size_t size);
}  // namespace detail

template <class T>
void LimitContentList(std::vector<T>& list, std::string_view owner, std::string_view field) {
  if (list.size() <= kMaxContentListLength) return;
  detail::LogListCut(owner, field, list.size());
  list.resize(kMaxContentListLength);
}

}  // namespace Zarn::CoreUtils::Sources::Core
