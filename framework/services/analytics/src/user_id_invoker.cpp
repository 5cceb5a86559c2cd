#include "framework/services/analytics/user_id_invoker.h"

#include <exception>
#include <string>

#include "engine/log/log.h"

namespace Zarn::Analytics::Internal {

namespace {

// Takes the adapters by value: a configuration applied meanwhile replaces the invoker, not the
// adapters this request is walking.
engine::Task<AnalyticsUserIdResponse> RequestAll(
    std::vector<std::shared_ptr<IEventsAdapter>> adapters) {
  AnalyticsUserIdResponse response;
  for (const std::shared_ptr<IEventsAdapter>& adapter : adapters) {
    std::exception_ptr failure;
    try {
      engine::Task<std::string> request = adapter->RequestUserId();
      std::string id = co_await request;
      response.AddUserId(adapter->Name(), std::move(id));
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      engine::Log::Error(engine::ExceptionMessage(failure));
    }
  }
  co_return response;
}

}  // namespace

engine::Task<AnalyticsUserIdResponse> UserIdInvoker::RequestUserId() const {
  return RequestAll(_adapters);
}

}  // namespace Zarn::Analytics::Internal
