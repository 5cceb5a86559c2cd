/*
 * Test doubles for the analytics pipeline that turn each call into a line of text. A
 * RecordingAdapterConfig builds adapters on request and hands each one its name and its journal;
 * the adapters append to that journal as they are called. Since the journal is shared, adapters
 * given the same one leave a single list whose order shows who was called first.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/runtime/task.h"
#include "framework/services/analytics/ad_revenue.h"
#include "framework/services/analytics/analytic_events_adapter_config.h"
#include "framework/services/analytics/events_adapter.h"

namespace Zarn::Analytics::testing {

// Every call an adapter receives, as one line: "A:event Name{Id=s:x,N=i:3}" or "A:revenue 1.5 EUR".
using Journal = std::vector<std::string>;

// Prefixes each value with a letter for its type, so an integer 1 and a float 1 read differently
// in a journal. Floats go through std::to_string and get six decimals: 0.5f becomes "f:0.500000".
inline std::string Describe(const AnalyticsParamValue& value) {
  struct Writer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const std::string& v) const { return "s:" + v; }
    std::string operator()(std::int32_t v) const { return "i:" + std::to_string(v); }
    std::string operator()(float v) const { return "f:" + std::to_string(v); }
    std::string operator()(const Decimal& v) const { return "d:" + v.ToString(); }
    std::string operator()(bool v) const { return v ? "b:true" : "b:false"; }
  };
  return std::visit(Writer{}, value);
}

inline std::string Describe(const AnalyticsParameters& parameters) {
  std::string text = "{";
  for (const auto& [name, value] : parameters) {
    // The text holds only the opening brace before the first parameter, so a size above 1 means a
    // comma is due. No parameters give "{}".
    if (text.size() > 1) text += ",";
    text += name + "=" + Describe(value);
  }
  return text + "}";
}

// A back end that writes what it is given to a journal; optionally it takes ad revenue, throws
// from ReportEvent, or answers user identifiers.
class RecordingAdapter : public IEventsAdapter {
 public:
  RecordingAdapter(std::string name, std::shared_ptr<Journal> journal)
      : _name(std::move(name)), _journal(std::move(journal)) {}

  std::string Name() const override { return _name; }
  void ReportEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
    // The line is written before the hook and the throw, so a failing report still shows up in the
    // journal.
    _journal->push_back(_name + ":event " + std::string(eventName) + Describe(parameters));
    if (onReport) onReport(eventName);
    if (throwOnReport) throw std::runtime_error(_name + " back end is down");
  }
  engine::Task<std::string> RequestUserId() override {
    _journal->push_back(_name + ":userId");
    // The failure travels inside the returned task; the call itself doesn't throw it, unlike
    // ReportEvent with throwOnReport.
    if (userIdFailure)
      return engine::Task<std::string>::FromException(
          std::make_exception_ptr(std::runtime_error(*userIdFailure)));
    return engine::Task<std::string>::FromResult(userId);
  }

  bool throwOnReport = false;
  // Runs inside ReportEvent after the journal line and before any throw; an empty function is
  // skipped.
  std::function<void(std::string_view)> onReport;
  std::string userId;
  // When set, it takes precedence over userId and becomes the message of the failed task.
  std::optional<std::string> userIdFailure;

 protected:
  std::string _name;
  std::shared_ptr<Journal> _journal;
};

// Adds the ad revenue interface to the recording adapter. The plain RecordingAdapter doesn't
// implement it, so tests can have back ends with and without ad revenue.
class RecordingAdRevenueAdapter final : public RecordingAdapter,
                                        public AdRevenue::IAdRevenueEventsAdapter {
 public:
  using RecordingAdapter::RecordingAdapter;
  void ReportAdRevenue(const AdRevenue::AnalyticsAdRevenue& revenue) override {
    // Absent optional fields are written as "null", which keeps the number of fields constant:
    // revenue 1.5 in EUR with only a unit id "u" gives "A:revenue 1.5 EUR null u".
    _journal->push_back(_name + ":revenue " + revenue.Revenue().ToString() + " " +
                        revenue.IsoCurrencyCode().value_or("null") + " " +
                        revenue.AdNetwork().value_or("null") + " " +
                        revenue.AdUnitId().value_or("null"));
  }
};

// The adapter configuration asset for RecordingAdapter; lets the test reach the adapters it made.
class RecordingAdapterConfig final : public AnalyticEventsAdapterConfig {
 public:
  // The base class is initialized first, so adapterName is still intact when "Config" is appended
  // and is moved from only afterwards.
  RecordingAdapterConfig(std::string adapterName, std::shared_ptr<Journal> journal,
                         bool takesAdRevenue = false)
      : AnalyticEventsAdapterConfig(adapterName + "Config"),
        _adapterName(std::move(adapterName)),
        _journal(std::move(journal)),
        _takesAdRevenue(takesAdRevenue) {}

  std::string Name() const override { return _adapterName; }
  // Each call makes a new adapter and also keeps it in made, in creation order, so a test can
  // still inspect an adapter after the pipeline has let go of it.
  std::shared_ptr<IEventsAdapter> CreateInstance() override {
    std::shared_ptr<RecordingAdapter> adapter =
        _takesAdRevenue ? std::make_shared<RecordingAdRevenueAdapter>(_adapterName, _journal)
                        : std::make_shared<RecordingAdapter>(_adapterName, _journal);
    made.push_back(adapter);
    return adapter;
  }
  void InstantiateTemplates(engine::Transform& parent) override {
    // An adapter named "A" leaves a child called "ATemplate", which a test can look for under the
    // parent.
    engine::SceneObject::Create(_adapterName + "Template", parent);
  }

  std::vector<std::shared_ptr<RecordingAdapter>> made;

 private:
  std::string _adapterName;
  std::shared_ptr<Journal> _journal;
  bool _takesAdRevenue;
};

}  // namespace Zarn::Analytics::testing
