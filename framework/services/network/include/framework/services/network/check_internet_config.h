#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/runtime/task.h"

namespace Zarn::Core {

// Whether the internet is reachable now: a HEAD request to a test address that the deployment
// sets, made before feedback is sent.
class CheckInternetConfig : public engine::Object {
 public:
  static constexpr std::string_view kDefaultCheckInternetUrl = "https://example.com/?ticks={0}";
  static constexpr std::int32_t kDefaultCheckInternetTimeout = 5;

  explicit CheckInternetConfig(std::string name = "CheckInternetConfig")
      : engine::Object(std::move(name)) {}

  // A composite format with one item, {0}, for the tick count.
  void SetCheckInternetUrl(std::string url) { _checkInternetUrl = std::move(url); }
  // Seconds.
  void SetCheckInternetTimeout(std::int32_t seconds) { _checkInternetTimeout = seconds; }

  // True when the test address answered with at least one header within the time-out. A
  // configured address that is not a valid format answers false with the error logged.
  engine::Task<bool> CheckInternet();
  // The test address with the current millisecond tick count, so consecutive checks differ.
  // A malformed format throws engine::FormatError.
  std::string FormatTestInternetUrl() const;

 private:
  std::string _checkInternetUrl{kDefaultCheckInternetUrl};
  std::int32_t _checkInternetTimeout = kDefaultCheckInternetTimeout;
};

}  // namespace Zarn::Core
