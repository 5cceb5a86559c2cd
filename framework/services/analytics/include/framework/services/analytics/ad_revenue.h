#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/services/analytics/decimal.h"

namespace Zarn::Analytics::AdRevenue {

// The name of the ad-revenue event.
struct AdRevenueEvents {
  static constexpr std::string_view adRevenue = "AdRevenue";
};

// The parameter names of the ad-revenue event.
struct AdRevenueParameters {
  static constexpr std::string_view revenue = "Revenue";
  static constexpr std::string_view adNetwork = "AdNetwork";
  static constexpr std::string_view adUnitId = "AdUnitId";
  static constexpr std::string_view adPlacementId = "AdPlacementId";
  static constexpr std::string_view precision = "Precision";
  static constexpr std::string_view isoCurrencyCode = "IsoCurrencyCode";
};

// One ad impression's revenue as the ad-revenue adapters receive it. Texts may be null.
class AnalyticsAdRevenue {
 public:
  AnalyticsAdRevenue(Decimal revenue, std::optional<std::string> isoCurrencyCode,
                     std::optional<std::string> adNetwork, std::optional<std::string> adUnitId,
                     std::optional<std::string> adPlacementId, std::optional<std::string> precision)
      : _revenue(revenue),
        _isoCurrencyCode(std::move(isoCurrencyCode)),
        _adNetwork(std::move(adNetwork)),
        _adUnitId(std::move(adUnitId)),
        _adPlacementId(std::move(adPlacementId)),
        _precision(std::move(precision)) {}

  const Decimal& Revenue() const { return _revenue; }
  const std::optional<std::string>& IsoCurrencyCode() const { return _isoCurrencyCode; }
  const std::optional<std::string>& AdNetwork() const { return _adNetwork; }
  const std::optional<std::string>& AdUnitId() const { return _adUnitId; }
  const std::optional<std::string>& AdPlacementId() const { return _adPlacementId; }
  const std::optional<std::string>& Precision() const { return _precision; }

 private:
  Decimal _revenue;
  std::optional<std::string> _isoCurrencyCode;
  std::optional<std::string> _adNetwork;
  std::optional<std::string> _adUnitId;
  std::optional<std::string> _adPlacementId;
  std::optional<std::string> _precision;
};

// An adapter that takes ad revenue. Accepted ad-revenue events reach it here, never through
// its ReportEvent.
class IAdRevenueEventsAdapter {
 public:
  virtual ~IAdRevenueEventsAdapter() = default;
  virtual void ReportAdRevenue(const AnalyticsAdRevenue& adRevenue) = 0;
};

}  // namespace Zarn::Analytics::AdRevenue
