/*
 * Connects the analytics pipeline to the events SDK: it picks a settings entry, converts events
 * and ad revenue to the SDK's types, and turns the SDK's identifier callback into a task. The
 * configuration object makes the adapter, which shares the chosen entry and checks its switches on
 * each report. Identifier requests do not depend on those switches.
 */
#include <exception>
#include <type_traits>
#include <variant>

#include "engine/core/instantiate.h"
#include "engine/log/log.h"
#include "framework/services/analytics/app_metrica_adapter.h"
#include "framework/services/analytics/app_metrica_event_adapter_config.h"
#include "framework/services/analytics/sdk/events_sdk.h"

namespace Zarn::Analytics::YandexAppMetrica {

namespace {

// Decimals become text that keeps their scale, so 1.50 is sent as "1.50" and not as a rounded
// binary number. The other kinds convert implicitly, so a kind added to AnalyticsParamValue must
// also be accepted by EventsSdkValue or get its own branch.
Sdk::EventsSdkValue ToSdkValue(const AnalyticsParamValue& value) {
  return std::visit(
      [](const auto& held) -> Sdk::EventsSdkValue {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, Decimal>) {
          return Sdk::DecimalText{held.ToString()};
        } else {
          return held;
        }
      },
      value);
}

}  // namespace

void AppMetricaAdapter::ReportEvent(std::string_view eventName,
                                    const AnalyticsParameters& parameters) {
  // Checked before the conversion, so a disabled entry costs no copying.
  if (!_config->SendEvents()) {
    return;
  }
  Sdk::EventsSdkParameters converted;
  converted.reserve(parameters.size());
  for (const auto& [name, value] : parameters) {
    converted.emplace_back(name, ToSdkValue(value));
  }
  Sdk::EventsSdk::Instance().ReportEvent(eventName, std::move(converted));
}

void AppMetricaAdapter::ReportAdRevenue(const AdRevenue::AnalyticsAdRevenue& adRevenue) {
  if (!_config->SendAdRevenue()) {
    return;
  }
  Sdk::EventsSdkAdRevenue record;
  record.revenue = Sdk::DecimalText{adRevenue.Revenue().ToString()};
  // A missing currency becomes the empty text, while the next four fields are handed over as the
  // record holds them.
  record.currency = adRevenue.IsoCurrencyCode().value_or(std::string());
  record.adNetwork = adRevenue.AdNetwork();
  record.adUnitId = adRevenue.AdUnitId();
  record.adPlacementId = adRevenue.AdPlacementId();
  record.precision = adRevenue.Precision();
  Sdk::EventsSdk::Instance().ReportAdRevenue(std::move(record));
}

engine::Task<std::string> AppMetricaAdapter::RequestUserId() {
  std::string id;
  bool failed = false;
  try {
    // Starting the request is inside the try as well, so an exception thrown by the SDK call
    // itself ends the same way as a failed task.
    engine::Task<std::string> request = AppMetricaIdRequest::Execute();
    id = co_await request;
  } catch (...) {
    failed = true;
  }
  if (failed) {
    engine::Log::Error("App metrica id request error");
    co_return std::string();
  }
  co_return id;
}

engine::Task<std::string> AppMetricaIdRequest::Execute() {
  auto request = std::make_shared<AppMetricaIdRequest>();
  // The task is taken before the SDK is called, since the callback may fire on another thread
  // before this method returns.
  engine::Task<std::string> answer = request->_appMetricaIdSource.GetTask();
  Sdk::EventsSdk::Instance().RequestDeviceId(
      [request](std::optional<std::string> id, std::optional<std::string> error) {
        request->AppMetricaCallback(std::move(id), std::move(error));
      });
  return answer;
}

void AppMetricaIdRequest::AppMetricaCallback(std::optional<std::string> id,
                                             std::optional<std::string> error) {
  // An error wins even when an identifier came with it, and the task then completes normally with
  // the empty text instead of throwing. With neither, the result is also empty. A second callback
  // has no effect.
  _appMetricaIdSource.TrySetResult(error ? std::string() : id.value_or(std::string()));
}

std::shared_ptr<IEventsAdapter> AppMetricaEventAdapterConfig::CreateInstance() {
  return CreatePlatformInstance(AppMetricaPlatform::Android);
}

std::shared_ptr<AppMetricaAdapter> AppMetricaEventAdapterConfig::CreatePlatformInstance(
    AppMetricaPlatform platform) const {
  // The first match wins and null entries are skipped: for Android, a list of null, Ios, Android
  // A, Android B gives an adapter over A.
  for (const auto& entry : _configs) {
    if (entry && entry->Platform() == platform) {
      return std::make_shared<AppMetricaAdapter>(entry);
    }
  }
  // Adapters made this way all share the one default entry of this configuration.
  return std::make_shared<AppMetricaAdapter>(_defaultConfigs);
}

void AppMetricaEventAdapterConfig::InstantiateTemplates(engine::Transform& parent) {
  if (const engine::SceneObject* templateObject = _template.get()) {
    engine::Instantiate(*templateObject, &parent);
  }
}

}  // namespace Zarn::Analytics::YandexAppMetrica
