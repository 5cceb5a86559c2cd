#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "framework/services/analytics/analytics_facade_interface.h"
#include "framework/services/analytics/events_report_invoker.h"
#include "framework/services/analytics/user_id_invoker.h"
#include "framework/services/analytics/zarn_analytics_config.h"

namespace Zarn::Analytics::Internal {

// The pipeline's working object, on the persistent "ZarnAnalytics" scene object. Events wait in
// a queue until the next frame's update, which delivers all of them in reporting order (events
// reported during delivery go out in the same update). Main thread only.
class AnalyticsFacade final : public engine::Behaviour, public IAnalyticsFacade {
  ENGINE_COMPONENT(AnalyticsFacade, "Zarn.Analytics.Internal.AnalyticsFacade");

 public:
  // The applied configuration; missing when none was found.
  engine::Ref<ZarnAnalyticsConfig> config;

  std::shared_ptr<AnalyticsEvent> Report(std::string_view eventName) override;
  engine::Task<std::string> RequestUserIdByAdapter(std::string adapterName) override;
  engine::Task<std::shared_ptr<IUserIdResponse>> RequestUserId() override;

  // Delivers one event now, past the queue.
  void InvokeEventReport(const std::shared_ptr<const AnalyticsEvent>& analyticsEvent);

  // Rebuilds the adapters and invokers from `config` and makes the adapters' template objects
  // under this object; nothing without a configuration.
  void ApplyConfig();

  std::size_t queuedEventCount() const { return _events.size(); }

 private:
  void Update();

  std::deque<std::shared_ptr<AnalyticsEvent>> _events;
  // Shared so that a configuration applied during delivery cannot pull an invoker from under
  // the call that is using it.
  std::shared_ptr<EventsReportInvoker> _eventsReportInvoker;
  std::shared_ptr<UserIdInvoker> _userIdInvoker;
};

}  // namespace Zarn::Analytics::Internal
