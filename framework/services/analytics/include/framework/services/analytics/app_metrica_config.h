/*
 * Bundles a platform tag with three send switches, all fixed at construction since there are only
 * getters. The tag decides which entry is picked for a platform; the adapter then consults the
 * switches at report time.
 */
#pragma once

#include <cstdint>

namespace Zarn::Analytics::YandexAppMetrica {

enum class AppMetricaPlatform : std::int32_t { None = 0, Ios = 1, Android = 2 };

// What the AppMetrica adapter sends on one platform. The flags default to true.
class AppMetricaConfig {
 public:
  AppMetricaConfig() = default;
  AppMetricaConfig(AppMetricaPlatform platform, bool sendEvents, bool sendRevenue,
                   bool sendAdRevenue)
      : _platform(platform),
        _sendEvents(sendEvents),
        _sendRevenue(sendRevenue),
        _sendAdRevenue(sendAdRevenue) {}

  AppMetricaPlatform Platform() const { return _platform; }
  bool SendEvents() const { return _sendEvents; }
  bool SendRevenue() const { return _sendRevenue; }
  bool SendAdRevenue() const { return _sendAdRevenue; }

 private:
  // An entry left at None does not match a lookup for Ios or Android, so it is passed over.
  AppMetricaPlatform _platform = AppMetricaPlatform::None;
  bool _sendEvents = true;
  bool _sendRevenue = true;
  bool _sendAdRevenue = true;
};

}  // namespace Zarn::Analytics::YandexAppMetrica
