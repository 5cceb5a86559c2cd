/*
 * Delivers one analytics event to all adapters through a single invoker: the first special one
 * that supports the event, or else the default one. The invoker is given the event once and then
 * each adapter in turn before it runs, so it carries the current event and adapter as state
 * between these calls.
 */
#include <exception>

#include "engine/log/log.h"
#include "framework/services/analytics/events_invoker.h"
#include "framework/services/analytics/events_report_invoker.h"

namespace Zarn::Analytics::Internal {

void DefaultEventsInvoker::InvokeEvent() {
  if (_adapter && _event) {
    _adapter->ReportEvent(_event->eventName(), _event->parameters());
  }
}

EventsReportInvoker::EventsReportInvoker(
    std::vector<std::shared_ptr<IEventsAdapter>> adapters,
    std::unique_ptr<IEventsInvoker> defaultInvoker,
    std::vector<std::unique_ptr<IEventsInvoker>> specialInvokers)
    : _adapters(std::move(adapters)),
      _specialInvokers(std::move(specialInvokers)),
      _defaultInvoker(std::move(defaultInvoker)) {}

void EventsReportInvoker::InvokeEventReport(
    const std::shared_ptr<const AnalyticsEvent>& analyticsEvent) {
  // Active is not consulted: support alone decides.
  for (const auto& special : _specialInvokers) {
    // The first match ends the search, so the order of _specialInvokers decides between two that
    // support the same event, and the default invoker then gets nothing.
    if (special->IsEventSupported(*analyticsEvent)) {
      InvokeEvent(*special, analyticsEvent);
      return;
    }
  }
  InvokeEvent(*_defaultInvoker, analyticsEvent);
}

void EventsReportInvoker::InvokeEvent(IEventsInvoker& invoker,
                                      const std::shared_ptr<const AnalyticsEvent>& analyticsEvent) {
  invoker.SetEvent(analyticsEvent);
  for (const auto& adapter : _adapters) {
    invoker.SetAdapter(adapter);
    try {
      invoker.InvokeEvent();
    } catch (...) {
      // One broken back end must not cost the others the event.
      engine::Log::Exception(std::current_exception());
    }
  }
}

}  // namespace Zarn::Analytics::Internal
