#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/runtime/task.h"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

// A typed event parameter: text, 64-bit integer or double.
struct AppAnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

// The stand-in for the application-analytics SDK: a dependency check whose task completes on a
// worker thread (as the real one does), and events with typed parameters, recorded for tests.
class AppAnalyticsSdk {
 public:
  struct RecordedEvent {
    std::string name;
    std::vector<AppAnalyticsParameter> parameters;
  };

  static AppAnalyticsSdk& Instance();
  static void Reset();

  Task<DependencyStatus> CheckAndFixDependenciesAsync();
  void LogEvent(std::string_view name, std::vector<AppAnalyticsParameter> parameters = {});

  // Test controls; the check reports Available unless set.
  void SetDependencyStatus(DependencyStatus status) { _status = status; }
  const std::vector<RecordedEvent>& events() const { return _events; }

 private:
  DependencyStatus _status = DependencyStatus::Available;
  std::vector<RecordedEvent> _events;
};

}  // namespace engine
