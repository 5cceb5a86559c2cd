#pragma once

#include <optional>
#include <string>

#include "framework/services/analytics/analytics_facade_interface.h"
#include "framework/services/analytics/decimal.h"

namespace Zarn::Analytics::AdRevenue::AdRevenueAnalyticsFacadeExtension {

// Reports "AdRevenue" with "Revenue", "IsoCurrencyCode", "AdUnitId", "AdNetwork",
// "AdPlacementId" and "Precision", in that order.
void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                     std::optional<std::string> isoCurrencyCode,
                     std::optional<std::string> adUnitId, std::optional<std::string> adNetwork,
                     std::optional<std::string> adPlacementId,
                     std::optional<std::string> precision);

// Reports "AdRevenue" with "Revenue" and "IsoCurrencyCode" only.
void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                     std::optional<std::string> isoCurrencyCode);

}  // namespace Zarn::Analytics::AdRevenue::AdRevenueAnalyticsFacadeExtension
