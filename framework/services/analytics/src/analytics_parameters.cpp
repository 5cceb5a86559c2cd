#include "framework/services/analytics/analytics_parameters.h"

#include <algorithm>

#include "framework/services/analytics/duplicate_key_error.h"

namespace Zarn::Analytics {

void AnalyticsParameters::Add(std::string name, AnalyticsParamValue value) {
  if (Find(name) != nullptr) {
    throw DuplicateKeyError(name);
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

const AnalyticsParamValue* AnalyticsParameters::Find(std::string_view name) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [name](const Entry& entry) { return entry.first == name; });
  return found != entries_.end() ? &found->second : nullptr;
}

bool AnalyticsParameters::Remove(std::string_view name) {
  return std::erase_if(entries_, [name](const Entry& entry) { return entry.first == name; }) != 0;
}

}  // namespace Zarn::Analytics
