#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/services/analytics/analytics_parameters.h"
#include "framework/services/analytics/decimal.h"

namespace Zarn::Analytics {

// What a caller of Report sees: an event that takes typed parameters one by one. Every AddParam
// returns the same event for chaining and throws DuplicateKeyError when the name is present.
class IAnalyticsEvent {
 public:
  virtual ~IAnalyticsEvent() = default;

  // Text; nullopt stands for a null text, which no typed lookup finds.
  virtual IAnalyticsEvent& AddParam(std::string_view name, std::optional<std::string> value) = 0;
  virtual IAnalyticsEvent& AddParam(std::string_view name, std::int32_t value) = 0;
  virtual IAnalyticsEvent& AddParam(std::string_view name, float value) = 0;
  virtual IAnalyticsEvent& AddParam(std::string_view name, Decimal value) = 0;
  virtual IAnalyticsEvent& AddParam(std::string_view name, bool value) = 0;

  // Text in its usual forms. Without these a string literal would become a bool.
  IAnalyticsEvent& AddParam(std::string_view name, const std::string& value) {
    return AddParam(name, std::optional<std::string>(value));
  }
  IAnalyticsEvent& AddParam(std::string_view name, std::string_view value) {
    return AddParam(name, std::optional<std::string>(std::string(value)));
  }
  // A null pointer adds a null text.
  IAnalyticsEvent& AddParam(std::string_view name, const char* value) {
    return AddParam(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }

 protected:
  IAnalyticsEvent() = default;
  IAnalyticsEvent(const IAnalyticsEvent&) = default;
  IAnalyticsEvent& operator=(const IAnalyticsEvent&) = default;
};

namespace Internal {

template <class T>
concept AnalyticsParamKind = std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, Decimal> || std::is_same_v<T, bool>;

// What a typed lookup answers: the value, or the kind's default (null text, 0, false).
template <AnalyticsParamKind T>
using AnalyticsParamResult =
    std::conditional_t<std::is_same_v<T, std::string>, std::optional<std::string>, T>;

// One usage event: a name and its parameters. Made by the facade's Report, filled by the caller
// before the next frame and delivered by the facade. Main thread only.
class AnalyticsEvent final : public IAnalyticsEvent {
 public:
  explicit AnalyticsEvent(std::string eventName) : _eventName(std::move(eventName)) {}

  const std::string& eventName() const { return _eventName; }
  const AnalyticsParameters& parameters() const { return _parameters; }

  using IAnalyticsEvent::AddParam;
  IAnalyticsEvent& AddParam(std::string_view name, std::optional<std::string> value) override;
  IAnalyticsEvent& AddParam(std::string_view name, std::int32_t value) override;
  IAnalyticsEvent& AddParam(std::string_view name, float value) override;
  IAnalyticsEvent& AddParam(std::string_view name, Decimal value) override;
  IAnalyticsEvent& AddParam(std::string_view name, bool value) override;

  // True when the name is present with a value of kind T (a null text is of no kind).
  template <AnalyticsParamKind T>
  bool HasParam(std::string_view name) const {
    const AnalyticsParamValue* value = _parameters.Find(name);
    return value != nullptr && std::holds_alternative<T>(*value);
  }

  // The value when present and of kind T; otherwise the kind's default, with no failure.
  template <AnalyticsParamKind T>
  AnalyticsParamResult<T> GetParam(std::string_view name) const {
    const AnalyticsParamValue* value = _parameters.Find(name);
    if (value == nullptr || !std::holds_alternative<T>(*value)) {
      return AnalyticsParamResult<T>{};
    }
    return std::get<T>(*value);
  }

  // As GetParam, and removes the entry when it was of kind T; other kinds stay untouched.
  template <AnalyticsParamKind T>
  AnalyticsParamResult<T> RemoveParam(std::string_view name) {
    AnalyticsParamResult<T> value = GetParam<T>(name);
    if (HasParam<T>(name)) {
      _parameters.Remove(name);
    }
    return value;
  }

 private:
  IAnalyticsEvent& Add(std::string_view name, AnalyticsParamValue value);

  std::string _eventName;
  AnalyticsParameters _parameters;
};

}  // namespace Internal
}  // namespace Zarn::Analytics
