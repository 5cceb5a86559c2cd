#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A decimal amount as its exact text ("1.25"): the SDK only passes amounts on, so it keeps
// them exactly as given, without arithmetic.
struct DecimalText {
  std::string text;
  friend bool operator==(const DecimalText&, const DecimalText&) = default;
};

// A parameter value of an event: null, text, 32-bit integer, float, decimal or boolean.
using EventsSdkValue =
    std::variant<std::monostate, std::string, std::int32_t, float, DecimalText, bool>;
using EventsSdkParameters = std::vector<std::pair<std::string, EventsSdkValue>>;

struct EventsSdkAdRevenue {
  DecimalText revenue;
  std::string currency;
  std::optional<std::string> adNetwork;
  std::optional<std::string> adUnitId;
  std::optional<std::string> adPlacementId;
  std::optional<std::string> precision;
};

// The stand-in for the mobile events SDK: a shared instance that records the events and ad
// revenue it is given, and answers device-identifier requests through a callback. Like the
// real SDK, the callback comes from its own worker (engine::Workers), not the caller's thread.
class EventsSdk {
 public:
  struct RecordedEvent {
    std::string name;
    EventsSdkParameters parameters;
  };
  // Exactly one of the two is set.
  using DeviceIdCallback =
      std::function<void(std::optional<std::string> deviceId, std::optional<std::string> error)>;

  static EventsSdk& Instance();
  static void Reset();

  void ReportEvent(std::string_view name, EventsSdkParameters parameters);
  void ReportAdRevenue(EventsSdkAdRevenue revenue);
  void RequestDeviceId(DeviceIdCallback callback);

  // Test controls. The answer is the engine's device identifier unless set.
  void SetDeviceIdAnswer(std::string deviceId);
  void SetDeviceIdError(std::string error);
  const std::vector<RecordedEvent>& events() const { return _events; }
  const std::vector<EventsSdkAdRevenue>& adRevenues() const { return _adRevenues; }
  int deviceIdRequests() const { return _deviceIdRequests; }

 private:
  std::vector<RecordedEvent> _events;
  std::vector<EventsSdkAdRevenue> _adRevenues;
  std::optional<std::string> _deviceIdAnswer;
  std::optional<std::string> _deviceIdError;
  int _deviceIdRequests = 0;
};

}  // namespace engine
