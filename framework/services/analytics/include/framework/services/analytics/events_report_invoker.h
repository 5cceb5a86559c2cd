#pragma once

#include <memory>
#include <vector>

#include "framework/services/analytics/analytics_event.h"
#include "framework/services/analytics/events_adapter.h"
#include "framework/services/analytics/events_invoker.h"

namespace Zarn::Analytics::Internal {

// Delivers one event: the first special invoker that supports it, else the default one, fans it
// out to every adapter in order. An adapter that throws is logged and skipped.
class EventsReportInvoker {
 public:
  EventsReportInvoker(std::vector<std::shared_ptr<IEventsAdapter>> adapters,
                      std::unique_ptr<IEventsInvoker> defaultInvoker,
                      std::vector<std::unique_ptr<IEventsInvoker>> specialInvokers);

  void InvokeEventReport(const std::shared_ptr<const AnalyticsEvent>& analyticsEvent);

 private:
  void InvokeEvent(IEventsInvoker& invoker,
                   const std::shared_ptr<const AnalyticsEvent>& analyticsEvent);

  std::vector<std::shared_ptr<IEventsAdapter>> _adapters;
  std::vector<std::unique_ptr<IEventsInvoker>> _specialInvokers;
  std::unique_ptr<IEventsInvoker> _defaultInvoker;
};

}  // namespace Zarn::Analytics::Internal
