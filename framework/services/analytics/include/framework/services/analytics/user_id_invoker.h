#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/task.h"
#include "framework/services/analytics/events_adapter.h"
#include "framework/services/analytics/user_id_response.h"

namespace Zarn::Analytics::Internal {

// Asks every adapter for its user identifier, one after the other. A failing adapter (or one
// whose name is taken) is logged as an error and left out of the response.
class UserIdInvoker {
 public:
  explicit UserIdInvoker(std::vector<std::shared_ptr<IEventsAdapter>> adapters)
      : _adapters(std::move(adapters)) {}

  engine::Task<AnalyticsUserIdResponse> RequestUserId() const;

 private:
  std::vector<std::shared_ptr<IEventsAdapter>> _adapters;
};

}  // namespace Zarn::Analytics::Internal
