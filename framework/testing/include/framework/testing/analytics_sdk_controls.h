#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/services/analytics/sdk/app_analytics_sdk.h"
#include "framework/services/analytics/sdk/events_sdk.h"

namespace Zarn::testing {

// What tests read of the current engine's events-SDK stand-in, and how they steer it.
class EventsSdkControls {
 public:
  using Sdk = Analytics::Sdk::EventsSdk;

  static const std::vector<Sdk::RecordedEvent>& events() { return Sdk::Instance()._events; }
  static const std::vector<Analytics::Sdk::EventsSdkAdRevenue>& adRevenues() {
    return Sdk::Instance()._adRevenues;
  }
  static int deviceIdRequests() { return Sdk::Instance()._deviceIdRequests; }
  // The identifier requests are answered with, instead of the engine's device identifier.
  static void SetDeviceIdAnswer(std::string deviceId) {
    Sdk& sdk = Sdk::Instance();
    sdk._deviceIdAnswer = std::move(deviceId);
    sdk._deviceIdError.reset();
  }
  // Requests fail with this error from now on.
  static void SetDeviceIdError(std::string error) {
    Sdk::Instance()._deviceIdError = std::move(error);
  }
};

// The same for the application-analytics SDK stand-in.
class AppAnalyticsSdkControls {
 public:
  using Sdk = Analytics::Sdk::AppAnalyticsSdk;

  static const std::vector<Sdk::RecordedEvent>& events() { return Sdk::Instance()._events; }
  // What the dependency check reports (Available unless set).
  static void SetDependencyStatus(Analytics::Sdk::DependencyStatus status) {
    Sdk::Instance()._status = status;
  }
};

}  // namespace Zarn::testing
