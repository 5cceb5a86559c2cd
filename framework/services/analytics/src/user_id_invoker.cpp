#include "framework/services/analytics/user_id_invoker.h"

#include <exception>
#include <string>

#include "engine/log/log.h"

namespace Zarn::Analytics::Internal {

namespace {

std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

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
      engine::Log::Error(MessageOf(failure));
    }
  }
  co_return response;
}

}  // namespace

engine::Task<AnalyticsUserIdResponse> UserIdInvoker::RequestUserId() const {
  return RequestAll(_adapters);
}

}  // namespace Zarn::Analytics::Internal
