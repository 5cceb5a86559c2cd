/*
 * Supplies two record types that both layouts can store, an analytics back end that turns
 * delivered events into text lines, and the base fixture that connects them to the test engine.
 * One journal is shared by pointer from the fixture through the adapter's config to the adapter,
 * so a test reads exactly what the adapter wrote. The analytics configs are fixture members handed
 * out by address, and TearDown stops the engine before they are destroyed.
 */
#pragma once

// A fresh device and a fresh analytics pipeline for every test: the test engine's own data root
// and in-memory player preferences, a known device identifier, both layouts' default stores
// forgotten, and a recording analytics back end.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/preferences_store.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/analytics_parameters.h"
#include "framework/services/analytics/events_adapter.h"
#include "framework/services/analytics/zarn_analytics.h"
#include "framework/services/analytics/zarn_analytics_config.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/zarn_user_model.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"
#include "framework/testing/framework_test_engine.h"

namespace Zarn::Users::testing {

// The initial values matter: tests compare a reset record with MainData{}.
struct MainData {
  bool offerShown = false;
  int level = 0;
  std::string name;
  std::vector<int> stickers;

  // Compares all fields, so one check covers a whole record after a round trip.
  friend bool operator==(const MainData&, const MainData&) = default;
  // A field added to the struct needs an entry here too, or the builder will not know it.
  static void Describe(engine::TypeBuilder<MainData>& b) {
    b.field("offerShown", &MainData::offerShown)
        .field("level", &MainData::level)
        .field("name", &MainData::name)
        .field("stickers", &MainData::stickers);
  }
};

// A second, smaller record, so that dumps and moves are tried with more than one file.
struct ProgressData {
  int completed = 0;
  friend bool operator==(const ProgressData&, const ProgressData&) = default;
  static void Describe(engine::TypeBuilder<ProgressData>& b) {
    b.field("completed", &ProgressData::completed);
  }
};

// One record type in both layouts.
using CurrentMainModel = ::Zarn::Storage::UserModel::ZarnUserModel<MainData>;
using CurrentProgressModel = ::Zarn::Storage::UserModel::ZarnUserModel<ProgressData>;
using LegacyMainModel = ZarnUserModel<MainData>;
using LegacyProgressModel = ZarnUserModel<ProgressData>;

// "Name:event start_migration{migration_source=AndroidFiles,...}", one line per delivered event.
class RecordingAdapter final : public Analytics::IEventsAdapter {
 public:
  explicit RecordingAdapter(std::shared_ptr<std::vector<std::string>> journal)
      : _journal(std::move(journal)) {}
  std::string Name() const override { return "Recording"; }
  void ReportEvent(std::string_view eventName,
                   const Analytics::AnalyticsParameters& parameters) override {
    std::string line(eventName);
    line += "{";
    for (const auto& [name, value] : parameters) {
      // The line ends in '{' only before the first parameter, so that one gets no comma: "e{"
      // becomes "e{a=1", and the next step gives "e{a=1,b=2".
      if (line.back() != '{') line += ",";
      // Only string values are printed. get_if gives null for another type, and the value then
      // shows as "?".
      const auto* text = std::get_if<std::string>(&value);
      line += name + "=" + (text != nullptr ? *text : "?");
    }
    _journal->push_back(line + "}");
  }
  engine::Task<std::string> RequestUserId() override {
    // Answers at once with an empty identifier, so nothing has to wait for a real service.
    return engine::Task<std::string>::FromResult("");
  }

 private:
  std::shared_ptr<std::vector<std::string>> _journal;
};

class RecordingAdapterConfig final : public Analytics::AnalyticEventsAdapterConfig {
 public:
  explicit RecordingAdapterConfig(std::shared_ptr<std::vector<std::string>> journal)
      : AnalyticEventsAdapterConfig("RecordingConfig"), _journal(std::move(journal)) {}
  std::string Name() const override { return "Recording"; }
  std::shared_ptr<Analytics::IEventsAdapter> CreateInstance() override {
    // Each adapter gets the same journal, so its lines land where the test looks, however often an
    // instance is made.
    return std::make_shared<RecordingAdapter>(_journal);
  }
  void InstantiateTemplates(engine::Transform&) override {}

 private:
  std::shared_ptr<std::vector<std::string>> _journal;
};

class LegacyStorageTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  // A fixed identifier lets a test work out the encrypted user identifier it expects.
  static constexpr std::string_view kDeviceId = "a1b2c3d4e5f60718";

  void SetUp() override {
    FrameworkTestEngine::SetUp();
    // Tests provoke errors on purpose, so their log lines are kept off the console until TearDown.
    engine::Log::SetStderrEnabled(false);
    engine::AndroidBridge::SetCurrent(std::make_unique<engine::DesktopAndroidBridge>());
    UseDevice(kDeviceId);
    _analyticsConfig.SetEventAdapterConfigs(
        Analytics::ZarnAnalyticsConfig::AdapterConfigs{&_adapterConfig});
    // The loader ignores the requested path and gives out this fixture's config. It captures the
    // fixture, so it must not be called once the test object is gone.
    Analytics::ZarnAnalyticsConfig::SetResourceLoader([this](std::string_view) {
      return engine::Ref<Analytics::ZarnAnalyticsConfig>(&_analyticsConfig);
    });
  }

  void TearDown() override {
    // The engine stops before console logging returns, which keeps shutdown messages quiet too.
    FrameworkTestEngine::TearDown();
    engine::Log::SetStderrEnabled(true);
  }

  // A run on the device with this identifier: the key bytes are built again.
  static void UseDevice(std::string_view id) {
    // Called in the middle of a test, this plays the part of another device while the stored files
    // stay in place.
    engine::DeviceInfo::SetConfiguredId(std::string(id));
    CryptHelper::ResetForTests();
  }

  // Must stay declared above _adapterConfig: members are initialised in this order, and the config
  // copies this pointer.
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

 private:
  // Declared before _analyticsConfig, which is given its address, so it is also destroyed after
  // it.
  RecordingAdapterConfig _adapterConfig{journal};
  Analytics::ZarnAnalyticsConfig _analyticsConfig;
};

}  // namespace Zarn::Users::testing
