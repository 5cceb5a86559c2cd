#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/task.h"
#include "framework/services/analytics/analytics_event.h"
#include "framework/services/analytics/user_id_response.h"

namespace Zarn::Analytics {

// The pipeline as the game sees it. Main thread only.
class IAnalyticsFacade {
 public:
  virtual ~IAnalyticsFacade() = default;

  // Queues a new event of that name and returns it; add its parameters before the next frame,
  // when it is delivered to every adapter.
  virtual std::shared_ptr<Internal::AnalyticsEvent> Report(std::string_view eventName) = 0;
  // Asks every adapter, then answers the named one's identifier.
  virtual engine::Task<std::string> RequestUserIdByAdapter(std::string adapterName) = 0;
  // Asks every adapter in order, one after the other.
  virtual engine::Task<std::shared_ptr<IUserIdResponse>> RequestUserId() = 0;
};

}  // namespace Zarn::Analytics
