#pragma once

#include <memory>
#include <optional>

#include "framework/services/analytics/ad_revenue.h"
#include "framework/services/analytics/events_invoker.h"

namespace Zarn::Analytics::AdRevenue {

// Takes the events named "AdRevenue" that carry a decimal "Revenue" and a text
// "IsoCurrencyCode", and hands them to the adapters that take ad revenue; other adapters are
// skipped.
class AdRevenueEventInvoker final : public Internal::IEventsInvoker {
 public:
  bool Active() const override { return true; }
  bool IsEventSupported(const Internal::AnalyticsEvent& analyticsEvent) const override;
  void SetEvent(std::shared_ptr<const Internal::AnalyticsEvent> analyticsEvent) override;
  void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) override;
  void InvokeEvent() override;

 private:
  std::optional<AnalyticsAdRevenue> _adRevenue;
  std::shared_ptr<IAdRevenueEventsAdapter> _adapter;
};

}  // namespace Zarn::Analytics::AdRevenue
