/*
 * Keeps event parameters as name and value pairs in the order they were added, with unique names.
 * Lookups scan the list from the start.
 */
#include "framework/services/analytics/analytics_parameters.h"

#include <algorithm>

#include "framework/services/analytics/duplicate_key_error.h"

namespace Zarn::Analytics {

void AnalyticsParameters::Add(std::string name, AnalyticsParamValue value) {
  // Checked before anything is stored, so a duplicate leaves the list and the first value
  // unchanged.
  if (Find(name) != nullptr) {
    throw DuplicateKeyError(name);
  }
  _entries.emplace_back(std::move(name), std::move(value));
}

const AnalyticsParamValue* AnalyticsParameters::Find(std::string_view name) const {
  const auto found = std::find_if(_entries.begin(), _entries.end(),
                                  [name](const Entry& entry) { return entry.first == name; });
  // The pointer refers to the stored entry, so do not hold it across a later Add or Remove.
  return found != _entries.end() ? &found->second : nullptr;
}

bool AnalyticsParameters::Remove(std::string_view name) {
  return std::erase_if(_entries, [name](const Entry& entry) { return entry.first == name; }) != 0;
}

}  // namespace Zarn::Analytics
