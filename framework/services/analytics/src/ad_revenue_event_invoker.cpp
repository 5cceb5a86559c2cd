/*
 * Turns a generic ad-revenue event into one typed record and hands it to the adapters that accept
 * such records. The calls go in order: IsEventSupported, SetEvent once, then SetAdapter and
 * InvokeEvent for each adapter. The record is kept between adapters, so it is built once per
 * event.
 */
#include "framework/services/analytics/ad_revenue_event_invoker.h"

#include <string>

namespace Zarn::Analytics::AdRevenue {

bool AdRevenueEventInvoker::IsEventSupported(const Internal::AnalyticsEvent& analyticsEvent) const {
  // Only revenue and currency are required here; the other four parameters may be missing.
  return analyticsEvent.HasParam<Decimal>(AdRevenueParameters::revenue) &&
         analyticsEvent.HasParam<std::string>(AdRevenueParameters::isoCurrencyCode) &&
         analyticsEvent.eventName() == AdRevenueEvents::adRevenue;
}

void AdRevenueEventInvoker::SetEvent(
    std::shared_ptr<const Internal::AnalyticsEvent> analyticsEvent) {
  const Internal::AnalyticsEvent& e = *analyticsEvent;
  // The arguments are positional and mostly text, so a swapped pair would still compile: network
  // comes before unit here.
  _adRevenue.emplace(e.GetParam<Decimal>(AdRevenueParameters::revenue),
                     e.GetParam<std::string>(AdRevenueParameters::isoCurrencyCode),
                     e.GetParam<std::string>(AdRevenueParameters::adNetwork),
                     e.GetParam<std::string>(AdRevenueParameters::adUnitId),
                     e.GetParam<std::string>(AdRevenueParameters::adPlacementId),
                     e.GetParam<std::string>(AdRevenueParameters::precision));
}

void AdRevenueEventInvoker::SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) {
  // The cast gives null for an adapter without the ad-revenue interface, which also clears the
  // previous adapter, so InvokeEvent cannot report to that one twice.
  _adapter = std::dynamic_pointer_cast<IAdRevenueEventsAdapter>(adapter);
}

void AdRevenueEventInvoker::InvokeEvent() {
  if (_adapter && _adRevenue) {
    _adapter->ReportAdRevenue(*_adRevenue);
  }
}

}  // namespace Zarn::Analytics::AdRevenue
