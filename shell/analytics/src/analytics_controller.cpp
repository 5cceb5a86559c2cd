/*
 * Each public event method passes its name constant to Report, directly or through ReportWithId
 * and ReportStage, which add parameters to the event that the facade made. Parameters go on in a
 * fixed order: Id, then Stage, then the extras. Exceptions thrown while an event is made or filled
 * are caught at the step that raised them and logged, so what was already added stays on the
 * event. The controller keeps no state of its own; Initialize starts the pipeline these events go
 * to and runs the SDK check beside it.
 */
#include "shell/analytics/analytics_controller.h"

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/log/log.h"
#include "engine/runtime/task.h"
#include "framework/services/analytics/sdk/app_analytics_sdk.h"
#include "framework/services/analytics/zarn_analytics.h"
#include "shell/analytics/game_events.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Controllers {

namespace {

using Zarn::Analytics::Decimal;
using Zarn::Analytics::IAnalyticsEvent;
using Zarn::Analytics::Sdk::DependencyStatus;

constexpr std::string_view kSender = "AnalyticsController";

// Call it only from inside a catch block: the reason it appends comes from
// std::current_exception(), which is null anywhere else.
void LogFailure(std::string_view eventName, std::string_view what) {
  engine::Log::Error(std::string(kSender) + ": " + std::string(eventName) + " " +
                     std::string(what) + ": " + engine::ExceptionMessage(std::current_exception()));
}

// Runs on the thread that completes the check, a worker: it reads only the finished task and
// logs through the game's logging call for other threads, which reads nothing of the engine.
void LogDependencyCheck(const engine::Task<DependencyStatus>& check,
                        const Debugging::ThreadLog& log) {
  // Success is tested before Result() is read, because a failed check has an exception to report
  // and no status.
  if (!check.IsCompletedSuccessfully()) {
    log.Log(kSender, "The analytics SDK could not check its dependencies: " +
                         engine::ExceptionMessage(check.Exception()));
    return;
  }
  const DependencyStatus status = check.Result();
  if (status == DependencyStatus::Available) {
    log.Log(kSender, "The analytics SDK is ready to use");
  } else {
    log.Log(kSender, "Could not resolve all of the analytics SDK's dependencies: " +
                         std::string(Zarn::Analytics::Sdk::ToString(status)));
  }
}

}  // namespace

void AnalyticsController::Describe(engine::TypeBuilder<AnalyticsController>& b) {
  b.name(std::string(kEngineTypeName));
}

// The pipeline is started first and does not wait for the check. Calling this again starts another
// check, with its own log line.
void AnalyticsController::Initialize() {
  Zarn::Analytics::ZarnAnalytics::Init();
  engine::Task<DependencyStatus> check =
      Zarn::Analytics::Sdk::AppAnalyticsSdk::Instance().CheckAndFixDependenciesAsync();
  // The lambda holds its own copy of the task, since the local one is gone once Initialize
  // returns. The log handle is also obtained here, on the calling thread, so the worker never has
  // to ask DebuggingController for it.
  check.ContinueWith([check, log = Debugging::DebuggingController::ThreadLogging()] {
    LogDependencyCheck(check, log);
  });
}

Zarn::Analytics::IAnalyticsFacade& AnalyticsController::AnalyticsFacade() {
  return Zarn::Analytics::ZarnAnalytics::facade();
}

// The raw pointer does not own the event. Callers fill it straight away in the same call and do
// not keep it, because the event is delivered at the next update.
IAnalyticsEvent* AnalyticsController::Report(std::string_view eventName) {
  try {
    return AnalyticsFacade().Report(eventName).get();
  } catch (...) {
    LogFailure(eventName, "was not reported");
    return nullptr;
  }
}

IAnalyticsEvent* AnalyticsController::ReportWithId(std::string_view eventName,
                                                   std::string_view id) {
  IAnalyticsEvent* e = Report(eventName);
  // Null means that Report has already logged the failure, so nothing more is logged here and one
  // lost event gives one error line.
  if (e == nullptr) return nullptr;
  try {
    e->AddParam(GameEventParameters::id, id);
  } catch (...) {
    // The event is still returned when its id is refused: it is already with the pipeline and goes
    // out without the parameter.
    LogFailure(eventName, "has no id");
  }
  return e;
}

void AnalyticsController::MinigamesBlockStarted(std::string_view minigamesBlockId) {
  ReportWithId(GameEvents::minigamesBlockStarted, minigamesBlockId);
}

void AnalyticsController::MinigameStarted(std::string_view minigameId) {
  ReportWithId(GameEvents::minigameStarted, minigameId);
}

void AnalyticsController::MinigameFinished(std::string_view minigameId) {
  ReportWithId(GameEvents::minigameFinished, minigameId);
}

void AnalyticsController::MinigamesBlockFinished(std::string_view minigamesBlockId) {
  ReportWithId(GameEvents::minigamesBlockFinished, minigamesBlockId);
}

void AnalyticsController::MinigameStageStarted(std::string_view minigameId,
                                               std::string_view stageId,
                                               const StageParameters* dict) {
  ReportStage(GameEvents::minigameStageStarted, minigameId, stageId, dict);
}

void AnalyticsController::MinigameStageFinished(std::string_view minigameId,
                                                std::string_view stageId,
                                                const StageParameters* dict) {
  ReportStage(GameEvents::minigameStageFinished, minigameId, stageId, dict);
}

// Id and Stage are added before the extras, so when an extra has one of those names it is the
// extra that is refused and the real value stays.
void AnalyticsController::ReportStage(std::string_view eventName, std::string_view minigameId,
                                      std::string_view stageId, const StageParameters* dict) {
  IAnalyticsEvent* e = ReportWithId(eventName, minigameId);
  if (e == nullptr) return;
  try {
    e->AddParam(GameEventParameters::stage, stageId);
  } catch (...) {
    LogFailure(eventName, "has no stage");
    // Without its stage the event gets no extras either; it goes out with what ReportWithId put on
    // it.
    return;
  }
  AddEventParams(*e, eventName, dict);
}

void AnalyticsController::AddEventParams(IAnalyticsEvent& e, std::string_view eventName,
                                         const StageParameters* dict) {
  if (dict == nullptr) return;
  for (const StageParameters::Entry& entry : *dict) {
    const std::string& name = entry.first;
    // The try is inside the loop so that one refused extra costs only itself. With Id, Round=2,
    // Stage and Won=true, the first and third are logged and Round and Won still go.
    try {
      std::visit(
          [&e, &name](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            // Types are compared exactly, with no conversion: a double 0.25 is left out, not
            // narrowed to float, and a 64-bit integer is left out even if it would fit in 32 bits.
            // The test must be if constexpr, because the lambda is compiled for every kind in
            // StageValue.
            if constexpr (std::is_same_v<Held, std::string> || std::is_same_v<Held, std::int32_t> ||
                          std::is_same_v<Held, float> || std::is_same_v<Held, Decimal> ||
                          std::is_same_v<Held, bool>) {
              e.AddParam(name, held);
            }
            // No value, and the kinds the pipeline has no parameter for, are left out.
          },
          entry.second);
    } catch (...) {
      LogFailure(eventName, "left out the extra '" + name + "'");
    }
  }
}

void AnalyticsController::CollectibleReceived(std::string_view collectibleId) {
  ReportWithId(GameEvents::collectibleReceived, collectibleId);
}

void AnalyticsController::FifthCollectibleReceived() {
  Report(GameEvents::fifthCollectibleReceived);
}

void AnalyticsController::TenthCollectibleReceived() {
  Report(GameEvents::tenthCollectibleReceived);
}

void AnalyticsController::FifteenthCollectibleReceived() {
  Report(GameEvents::fifteenthCollectibleReceived);
}

}  // namespace TuffinWickley::Controllers
