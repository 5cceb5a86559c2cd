#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/task.h"
#include "framework/services/analytics/analytics_parameters.h"

namespace Zarn::Analytics {

// An analytics back end plugged into the pipeline. Called on the main thread; an exception from
// ReportEvent is logged by the pipeline and the next adapter still gets the event.
class IEventsAdapter {
 public:
  virtual ~IEventsAdapter() = default;

  // The back end's name, the key of its user identifier.
  virtual std::string Name() const = 0;
  virtual void ReportEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
  // The identifier under which the back end knows the user.
  virtual engine::Task<std::string> RequestUserId() = 0;
};

}  // namespace Zarn::Analytics
