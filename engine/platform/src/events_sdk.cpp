/*
 * Records events and ad revenues in memory, in the order they were reported, and answers device
 * identifier requests with a set answer, a set error or the device's own identifier. All callers
 * share one instance, made on first use; Reset destroys it, so references taken earlier must not
 * be used afterwards.
 */
#include "engine/platform/events_sdk.h"

#include <memory>

#include "engine/platform/device_info.h"
#include "engine/runtime/workers.h"

namespace engine {

namespace {

std::unique_ptr<EventsSdk>& Slot() {
  static std::unique_ptr<EventsSdk> sdk;
  return sdk;
}

}  // namespace

EventsSdk& EventsSdk::Instance() {
  if (!Slot()) {
    Slot() = std::make_unique<EventsSdk>();
  }
  return *Slot();
}

void EventsSdk::Reset() { Slot().reset(); }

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
  // With an error id stays empty, so the callback gets one of the two. Both are settled here, so a
  // later SetDeviceIdAnswer does not alter this request.
  if (!error) {
    id = _deviceIdAnswer ? *_deviceIdAnswer : DeviceInfo::uniqueId();
  }
  // The worker gets the answer as values only; the callback is the caller's.
  Workers::Run([callback = std::move(callback), id = std::move(id), error = std::move(error)] {
    callback(id, error);
  }).Detach();
}

void EventsSdk::SetDeviceIdAnswer(std::string deviceId) {
  _deviceIdAnswer = std::move(deviceId);
  // An error left from before would win over the new answer.
  _deviceIdError.reset();
}

void EventsSdk::SetDeviceIdError(std::string error) { _deviceIdError = std::move(error); }

}  // namespace engine
