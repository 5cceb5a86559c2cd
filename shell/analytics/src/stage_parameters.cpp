/*
 * Keeps the extras in a plain vector searched from the front by name, which preserves insertion
 * order and is quick enough for a handful of entries.
 */
#include "shell/analytics/stage_parameters.h"

#include <algorithm>

namespace TuffinWickley::Controllers {

StageParameters& StageParameters::Set(std::string_view name, StageValue value) {
  const auto found = std::find_if(_entries.begin(), _entries.end(),
                                  [name](const Entry& entry) { return entry.first == name; });
  if (found != _entries.end()) {
    found->second = std::move(value);
  } else {
    _entries.emplace_back(std::string(name), std::move(value));
  }
  return *this;
}

// Wraps the text in a StageValue, which selects the other overload, so both share its
// replace-or-append rule.
StageParameters& StageParameters::Set(std::string_view name, const char* value) {
  return value != nullptr ? Set(name, StageValue(std::string(value)))
                          : Set(name, StageValue(std::monostate{}));
}

// The pointer leads into the vector, so adding a new name afterwards may invalidate it.
const StageValue* StageParameters::Find(std::string_view name) const {
  const auto found = std::find_if(_entries.begin(), _entries.end(),
                                  [name](const Entry& entry) { return entry.first == name; });
  return found != _entries.end() ? &found->second : nullptr;
}

}  // namespace TuffinWickley::Controllers
