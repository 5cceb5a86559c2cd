/*
 * Turns each pipeline event into one SDK call: ReportEvent converts the whole parameter list and
 * logs it before returning. The adapter has no fields, so every instance that the configuration
 * creates behaves the same.
 */
#include "shell/analytics/sdk_analytics_adapter.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/async/bridges/task/task_extension.h"
#include "framework/async/promise.h"
#include "framework/async/timeline.h"

namespace TuffinWickley::Analytics::Sdk {

using Zarn::Analytics::Sdk::AppAnalyticsParameter;

std::vector<AppAnalyticsParameter> SdkAnalyticsAdapter::ConvertParameters(
    const Zarn::Analytics::AnalyticsParameters& parameters) {
  std::vector<AppAnalyticsParameter> converted;
  converted.reserve(parameters.size());
  for (const auto& [name, value] : parameters) {
    // The value starts as the unknown text, and only the three kinds tested below replace it. A
    // Decimal 1.25 or a bool therefore keeps its name and place in the list but arrives as that
    // text.
    AppAnalyticsParameter parameter{name, std::string(kUnknownValue)};
    std::visit(
        [&parameter](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, std::string>) {
            parameter.value = held;
          } else if constexpr (std::is_same_v<Held, std::int32_t>) {
            // The cast picks the SDK's 64-bit integer kind explicitly; the widening loses nothing.
            parameter.value = static_cast<std::int64_t>(held);
          } else if constexpr (std::is_same_v<Held, float>) {
            parameter.value = static_cast<double>(held);
          }
        },
        value);
    converted.push_back(std::move(parameter));
  }
  return converted;
}

void SdkAnalyticsAdapter::ReportEvent(std::string_view eventName,
                                      const Zarn::Analytics::AnalyticsParameters& parameters) {
  Zarn::Analytics::Sdk::AppAnalyticsSdk::Instance().LogEvent(eventName,
                                                             ConvertParameters(parameters));
}

engine::Task<std::string> SdkAnalyticsAdapter::RequestUserId() {
  using Zarn::Core::Asyncs::Promise;
  using Zarn::Core::Asyncs::TaskExtension;
  using Zarn::Core::Asyncs::Timeline;
  // The frame promise is turned into a task so that this coroutine can await it. The caller
  // therefore always gets an unfinished task back.
  const Promise<> frame = Timeline::SkipFrame();
  engine::Task<Zarn::Core::VoidType> waited = TaskExtension::ToTask(frame);
  co_await waited;
  co_return std::string();
}

void SdkAnalyticsAdapterConfig::Describe(engine::TypeBuilder<SdkAnalyticsAdapterConfig>& /*b*/) {}

std::shared_ptr<Zarn::Analytics::IEventsAdapter> SdkAnalyticsAdapterConfig::CreateInstance() {
  return std::make_shared<SdkAnalyticsAdapter>();
}

}  // namespace TuffinWickley::Analytics::Sdk
