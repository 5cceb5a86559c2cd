#pragma once

// Names the content tool turns into paths, in the cache or in the synthesizer's data: letters,
// digits, '_' and '-' only, so that none can climb out of its folder.

#include <string_view>

namespace tuffin::content::detail {

inline bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// Whether each '/'-separated part of `name` is a plain name: such a name is an address and a
// path inside the cache at once.
inline bool IsPlainPath(std::string_view name) {
  while (true) {
    const std::size_t slash = name.find('/');
    if (!IsPlainName(name.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

}  // namespace tuffin::content::detail
