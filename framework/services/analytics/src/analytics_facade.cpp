/*
 * Queues reported events and hands them to the adapters in Update, in the order they were
 * reported. ApplyConfig builds the event and user-id invokers over the same adapter instances.
 * Identifier requests bypass the queue and go straight to the user-id invoker.
 */
#include "framework/services/analytics/analytics_facade.h"

#include <utility>

#include "engine/core/transform.h"

namespace Zarn::Analytics::Internal {

std::shared_ptr<AnalyticsEvent> AnalyticsFacade::Report(std::string_view eventName) {
  auto analyticsEvent = std::make_shared<AnalyticsEvent>(std::string(eventName));
  // The queue and the caller share the event, so parameters added after this call are still
  // delivered if they arrive before Update takes it.
  _events.push_back(analyticsEvent);
  return analyticsEvent;
}

engine::Task<std::shared_ptr<IUserIdResponse>> AnalyticsFacade::RequestUserId() {
  // Without a configuration there are no adapters to ask: the response is empty.
  std::shared_ptr<UserIdInvoker> invoker =
      _userIdInvoker
          ? _userIdInvoker
          : std::make_shared<UserIdInvoker>(std::vector<std::shared_ptr<IEventsAdapter>>{});
  // The local invoker keeps the adapters alive while the request is suspended, even if ApplyConfig
  // replaces the member meanwhile.
  engine::Task<AnalyticsUserIdResponse> request = invoker->RequestUserId();
  AnalyticsUserIdResponse response = co_await request;
  co_return std::make_shared<AnalyticsUserIdResponse>(std::move(response));
}

// The name is taken by value because the coroutine needs it after the suspension, when a caller's
// text could be gone.
engine::Task<std::string> AnalyticsFacade::RequestUserIdByAdapter(std::string adapterName) {
  engine::Task<std::shared_ptr<IUserIdResponse>> request = RequestUserId();
  std::shared_ptr<IUserIdResponse> response = co_await request;
  co_return response->GetUserIdByAdapter(adapterName);
}

void AnalyticsFacade::InvokeEventReport(
    const std::shared_ptr<const AnalyticsEvent>& analyticsEvent) {
  // The copy keeps the invoker alive if an adapter causes ApplyConfig to run during delivery. With
  // no invoker the event is dropped, not kept for later.
  if (std::shared_ptr<EventsReportInvoker> invoker = _eventsReportInvoker) {
    invoker->InvokeEventReport(analyticsEvent);
  }
}

void AnalyticsFacade::ApplyConfig() {
  ZarnAnalyticsConfig* applied = config.get();
  if (applied == nullptr) {
    return;
  }
  std::vector<std::shared_ptr<IEventsAdapter>> adapters = applied->GetEventAdapters();
  std::vector<std::unique_ptr<IEventsInvoker>> special = applied->CreateSpecialEventsInvokers();
  auto defaultInvoker = std::make_unique<DefaultEventsInvoker>();
  applied->InstantiateTemplates(transform());
  // The members are replaced only after the adapters and templates are made, so an exception from
  // those steps leaves the earlier invokers in use. The adapter list is copied here because the
  // user-id invoker below takes the original.
  _eventsReportInvoker = std::make_shared<EventsReportInvoker>(adapters, std::move(defaultInvoker),
                                                               std::move(special));
  _userIdInvoker = std::make_shared<UserIdInvoker>(std::move(adapters));
}

void AnalyticsFacade::Update() {
  // Events reported by an adapter during delivery join the queue and go out in this update too.
  while (!_events.empty()) {
    std::shared_ptr<AnalyticsEvent> next = std::move(_events.front());
    // Removed before delivery, so an exception that escapes does not cause the same event to be
    // sent again by the next update.
    _events.pop_front();
    InvokeEventReport(next);
  }
}

}  // namespace Zarn::Analytics::Internal
