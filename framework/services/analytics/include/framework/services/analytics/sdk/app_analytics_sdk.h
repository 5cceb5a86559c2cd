#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/runtime/task.h"

namespace Zarn::testing {
class AppAnalyticsSdkControls;
}

namespace Zarn::Analytics::Sdk {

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

// The stand-in for the application-analytics SDK that the game's SDK adapter reports to: a
// dependency check whose task completes on a worker thread (as the real one does), and events
// with typed parameters, kept for Zarn::testing::AppAnalyticsSdkControls. One per engine.
class AppAnalyticsSdk {
 public:
  struct RecordedEvent {
    std::string name;
    std::vector<AppAnalyticsParameter> parameters;
  };

  static AppAnalyticsSdk& Instance();

  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
  void LogEvent(std::string_view name, std::vector<AppAnalyticsParameter> parameters = {});

 private:
  friend class ::Zarn::testing::AppAnalyticsSdkControls;

  DependencyStatus _status = DependencyStatus::Available;
  std::vector<RecordedEvent> _events;
};

}  // namespace Zarn::Analytics::Sdk
