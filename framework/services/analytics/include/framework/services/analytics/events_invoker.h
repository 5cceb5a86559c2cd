#pragma once

#include <memory>

#include "framework/services/analytics/analytics_event.h"
#include "framework/services/analytics/events_adapter.h"

namespace Zarn::Analytics::Internal {

// One way of handing an event to adapters: set the event once, then for each adapter set it and
// invoke.
class IEventsInvoker {
 public:
  virtual ~IEventsInvoker() = default;

  virtual bool Active() const = 0;
  virtual bool IsEventSupported(const AnalyticsEvent& analyticsEvent) const = 0;
  virtual void SetEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) = 0;
  // Keeps the adapter when it is of the kind this invoker serves, else none.
  virtual void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) = 0;
  virtual void InvokeEvent() = 0;
};

// Every event, through ReportEvent of every adapter.
class DefaultEventsInvoker final : public IEventsInvoker {
 public:
  bool Active() const override { return true; }
  bool IsEventSupported(const AnalyticsEvent&) const override { return true; }
  void SetEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) override {
    _event = std::move(analyticsEvent);
  }
  void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) override { _adapter = adapter; }
  void InvokeEvent() override;

 private:
  std::shared_ptr<const AnalyticsEvent> _event;
  std::shared_ptr<IEventsAdapter> _adapter;
};

}  // namespace Zarn::Analytics::Internal
