/*
 * Feeds every AddParam overload into one Add, which stores the value under its name and returns
 * the event so calls can be chained. A repeated name throws DuplicateKeyError, and parameters
 * added earlier in the chain stay.
 */
#include "framework/services/analytics/analytics_event.h"

namespace Zarn::Analytics::Internal {

IAnalyticsEvent& AnalyticsEvent::Add(std::string_view name, AnalyticsParamValue value) {
  _parameters.Add(std::string(name), std::move(value));
  return *this;
}

IAnalyticsEvent& AnalyticsEvent::AddParam(std::string_view name, std::optional<std::string> value) {
  if (!value) {
    // An absent text is stored as an empty value, so the name counts as taken: adding "a" without
    // a value and then "a" as 1 throws.
    return Add(name, std::monostate{});
  }
  return Add(name, std::move(*value));
}

IAnalyticsEvent& AnalyticsEvent::AddParam(std::string_view name, std::int32_t value) {
  return Add(name, value);
}

IAnalyticsEvent& AnalyticsEvent::AddParam(std::string_view name, float value) {
  return Add(name, value);
}

IAnalyticsEvent& AnalyticsEvent::AddParam(std::string_view name, Decimal value) {
  return Add(name, value);
}

IAnalyticsEvent& AnalyticsEvent::AddParam(std::string_view name, bool value) {
  return Add(name, value);
}

}  // namespace Zarn::Analytics::Internal
