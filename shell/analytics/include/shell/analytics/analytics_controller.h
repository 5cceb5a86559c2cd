#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/analytics/analytics_facade_interface.h"
#include "shell/analytics/stage_parameters.h"
#include "shell/controllers/controller.h"

namespace TuffinWickley::Controllers {

// The global controller through which the game reports its usage events: blocks, minigames and
// their stages started and finished, and collectibles received. Each event goes to the analytics
// pipeline's facade, which delivers it to every adapter at its next update. Reporting never
// fails its caller: an event the pipeline cannot take, or an extra it refuses, is logged and
// left out, so analytics never stops a minigame.
class AnalyticsController final : public engine::Behaviour, public IController {
  ENGINE_COMPONENT(AnalyticsController, "TuffinWickley.Controllers.AnalyticsController");

 public:
  static void Describe(engine::TypeBuilder<AnalyticsController>& b);

  // Starts the analytics pipeline and asks the analytics SDK to check its dependencies. The
  // check completes on a worker thread, where its continuation only logs whether the SDK is
  // ready; events are reported to the pipeline whatever it says.
  void Initialize() override;

  // The pipeline's facade, made on first use.
  static Zarn::Analytics::IAnalyticsFacade& AnalyticsFacade();

  // Each with "Id": the block's asset name, or the minigame's id.
  void MinigamesBlockStarted(std::string_view minigamesBlockId);
  void MinigameStarted(std::string_view minigameId);
  void MinigameFinished(std::string_view minigameId);
  void MinigamesBlockFinished(std::string_view minigamesBlockId);
  // "Id" and "Stage", then the extras in their order by their exact kind: text, 32-bit
  // integers and floats, decimals and bools; extras without a value or of any other kind are
  // left out. An extra named "Id" or "Stage" is logged and left out.
  void MinigameStageStarted(std::string_view minigameId, std::string_view stageId,
                            const StageParameters* dict = nullptr);
  void MinigameStageFinished(std::string_view minigameId, std::string_view stageId,
                             const StageParameters* dict = nullptr);
  // "Id": the collectible's id.
  void CollectibleReceived(std::string_view collectibleId);
  // No parameters.
  void FifthCollectibleReceived();
  void TenthCollectibleReceived();
  void FifteenthCollectibleReceived();

 private:
  // A new event of that name; null, logged, when the pipeline cannot make one.
  static Zarn::Analytics::IAnalyticsEvent* Report(std::string_view eventName);
  // The same with its "Id".
  static Zarn::Analytics::IAnalyticsEvent* ReportWithId(std::string_view eventName,
                                                        std::string_view id);
  static void ReportStage(std::string_view eventName, std::string_view minigameId,
                          std::string_view stageId, const StageParameters* dict);
  static void AddEventParams(Zarn::Analytics::IAnalyticsEvent& e, std::string_view eventName,
                             const StageParameters* dict);
};

}  // namespace TuffinWickley::Controllers
