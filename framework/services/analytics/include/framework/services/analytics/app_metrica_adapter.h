#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/services/analytics/ad_revenue.h"
#include "framework/services/analytics/app_metrica_config.h"
#include "framework/services/analytics/events_adapter.h"

namespace Zarn::Analytics::YandexAppMetrica {

// The adapter for the AppMetrica events SDK (its shared instance). The settings entry is shared
// with the configuration asset, so later edits of the entry apply.
class AppMetricaAdapter final : public IEventsAdapter, public AdRevenue::IAdRevenueEventsAdapter {
 public:
  static constexpr std::string_view kName = "AppMetrica";

  explicit AppMetricaAdapter(std::shared_ptr<const AppMetricaConfig> config)
      : _config(std::move(config)) {}

  std::string Name() const override { return std::string(kName); }
  // Passes the name and parameters on unchanged when the entry sends events.
  void ReportEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
  // Passes revenue, currency, network, unit, placement and precision on when the entry sends
  // ad revenue.
  void ReportAdRevenue(const AdRevenue::AnalyticsAdRevenue& adRevenue) override;
  // The SDK's device identifier; on any failure logs "App metrica id request error" and gives
  // the empty text.
  engine::Task<std::string> RequestUserId() override;

  const AppMetricaConfig& config() const { return *_config; }

 private:
  std::shared_ptr<const AppMetricaConfig> _config;
};

// One device-identifier request to the SDK. The SDK calls back from its own thread; the task's
// awaiters on the main thread resume there.
class AppMetricaIdRequest {
 public:
  static engine::Task<std::string> Execute();
  // Completes with the identifier, or the empty text when the SDK reports an error.
  void AppMetricaCallback(std::optional<std::string> id, std::optional<std::string> error);

 private:
  engine::TaskCompletionSource<std::string> _appMetricaIdSource;
};

}  // namespace Zarn::Analytics::YandexAppMetrica
