/*
 * Answers dependency checks from a worker thread and records logged events in memory. The single
 * instance lives in the current engine's analytics state and is reached through Slot, so another
 * engine gets its own status and events.
 */
#include "framework/services/analytics/sdk/app_analytics_sdk.h"

#include <memory>

#include "engine/runtime/task_completion_source.h"
#include "engine/runtime/workers.h"
#include "analytics_state.h"

namespace Zarn::Analytics::Sdk {

namespace {

// Returns the owning pointer by reference so that Instance can fill it. The state is looked up on
// each call, which needs a current engine with the analytics module installed.
std::unique_ptr<AppAnalyticsSdk>& Slot() { return detail::AnalyticsStateOf().appAnalyticsSdk; }

}  // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only when the value matches no enumerator, such as one cast from an integer out of
  // range.
  return "UnavailableOther";
}

AppAnalyticsSdk& AppAnalyticsSdk::Instance() {
  if (!Slot()) {
    Slot() = std::make_unique<AppAnalyticsSdk>();
  }
  return *Slot();
}

engine::Task<DependencyStatus> AppAnalyticsSdk::CheckAndFixDependenciesAsync() {
  // Completed from the worker itself, not posted back: its continuations may run there.
  engine::TaskCompletionSource<DependencyStatus> source;
  engine::Task<DependencyStatus> task = source.GetTask();
  // The status is copied when the check starts, so the worker never touches this object and a
  // later change affects only later checks. The source is captured by copy because the local one
  // is gone once this method returns.
  engine::Workers::Run([source, status = _status]() mutable { source.TrySetResult(status); }).Detach();
  return task;
}

void AppAnalyticsSdk::LogEvent(std::string_view name,
                               std::vector<AppAnalyticsParameter> parameters) {
  // Events are appended in call order and repeats are kept.
  _events.push_back(RecordedEvent{std::string(name), std::move(parameters)});
}

}  // namespace Zarn::Analytics::Sdk
