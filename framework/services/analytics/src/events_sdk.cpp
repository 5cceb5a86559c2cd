/*
 * Records reported events and ad revenues in lists, in the order of the calls, and answers device
 * identifier requests from a worker. The single instance is made on first use and lives in the
 * shared analytics state.
 */
#include "framework/services/analytics/sdk/events_sdk.h"

#include <memory>

#include "engine/platform/device_info.h"
#include "engine/runtime/workers.h"
#include "analytics_state.h"

namespace Zarn::Analytics::Sdk {

namespace {

std::unique_ptr<EventsSdk>& Slot() { return detail::AnalyticsStateOf().eventsSdk; }

}  // namespace

EventsSdk& EventsSdk::Instance() {
  if (!Slot()) {
    Slot() = std::make_unique<EventsSdk>();
  }
  return *Slot();
}

void EventsSdk::ReportEvent(std::string_view name, EventsSdkParameters parameters) {
  _events.push_back(RecordedEvent{std::string(name), std::move(parameters)});
}

void EventsSdk::ReportAdRevenue(EventsSdkAdRevenue revenue) {
  _adRevenues.push_back(std::move(revenue));
}

void EventsSdk::RequestDeviceId(DeviceIdCallback callback) {
  ++_deviceIdRequests;
  std::optional<std::string> id;
  std::optional<std::string> error = _deviceIdError;
  // A set error wins over a set answer, and that wins over the device's own identifier, so the
  // callback gets either an id or an error.
  if (!error) {
    id = _deviceIdAnswer ? *_deviceIdAnswer : engine::DeviceInfo::uniqueId();
  }
  // The worker gets the answer as values only; the callback is the caller's.
  engine::Workers::Run([callback = std::move(callback), id = std::move(id), error = std::move(error)] {
    callback(id, error);
  }).Detach();
}


}  // namespace Zarn::Analytics::Sdk
