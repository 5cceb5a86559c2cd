/*
 * Reports ad revenue as an ordinary named event with parameters, in a long and a short form.
 * Report may queue the event before any parameter is set, as AnalyticsFacade does, so the
 * parameters have to be added before the next Update delivers it. Both forms set revenue and
 * currency, the pair AdRevenueEventInvoker looks for.
 */
#include "framework/services/analytics/ad_revenue_facade_extension.h"

#include "framework/services/analytics/ad_revenue.h"

namespace Zarn::Analytics::AdRevenue::AdRevenueAnalyticsFacadeExtension {

void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                     std::optional<std::string> isoCurrencyCode,
                     std::optional<std::string> adUnitId, std::optional<std::string> adNetwork,
                     std::optional<std::string> adPlacementId,
                     std::optional<std::string> precision) {
  auto adRevenue = facade.Report(AdRevenueEvents::adRevenue);
  // An absent optional still adds its name, with an empty value. Each text goes in under its own
  // key, so the order of the calls affects only the order of the parameters.
  adRevenue->AddParam(AdRevenueParameters::revenue, revenue)
      .AddParam(AdRevenueParameters::isoCurrencyCode, std::move(isoCurrencyCode))
      .AddParam(AdRevenueParameters::adUnitId, std::move(adUnitId))
      .AddParam(AdRevenueParameters::adNetwork, std::move(adNetwork))
      .AddParam(AdRevenueParameters::adPlacementId, std::move(adPlacementId))
      .AddParam(AdRevenueParameters::precision, std::move(precision));
}

void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                     std::optional<std::string> isoCurrencyCode) {
  auto adRevenue = facade.Report(AdRevenueEvents::adRevenue);
  // Unlike the long form called with absent values, this leaves the other four names out of the
  // event altogether.
  adRevenue->AddParam(AdRevenueParameters::revenue, revenue)
      .AddParam(AdRevenueParameters::isoCurrencyCode, std::move(isoCurrencyCode));
}

}  // namespace Zarn::Analytics::AdRevenue::AdRevenueAnalyticsFacadeExtension
