#pragma once

#include <algorithm>
#include <string_view>

namespace TuffinWickley::Configs::Common::detail {

// Empty or only white space: such a language code stands for the current language.
inline bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  });
}

}  // namespace TuffinWickley::Configs::Common::detail
