/*
 * Runs a block of minigames from its load to its last finish and keeps custom texts in the
 * progress record. A public launch starts LaunchRoutine, which waits for the block and hands its
 * first minigame to the private LaunchMinigame; FinishMinigame then passes each following one to
 * that same method. All of them meet in the held block reference, which also remembers the current
 * minigame through the block. Progress changes are made in place in the saves controller's record,
 * and only the custom data path asks for it to be saved.
 */
#include "shell/minigames/minigames_controller.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/serialize/json_utility.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Controllers {
namespace {

using Configs::Minigames::MinigamesBlockInfoConfig;
using Configs::Saves::Progress::MinigameData;
using Configs::Saves::Progress::ProgressData;

constexpr std::string_view kSender = "MinigamesController";

void LogError(const std::string& message) {
  engine::Log::Error(std::string(kSender) + ": " + message);
}

// For id 'PuzzleSettings', length 84 and limit 64 it gives "the text of 'PuzzleSettings' is 84
// bytes, over the limit of 64". Reading and writing share it.
std::string TooLong(std::string_view id, std::size_t length, std::int64_t limit) {
  return "the text of '" + std::string(id) + "' is " + std::to_string(length) +
         " bytes, over the limit of " + std::to_string(limit);
}

}  // namespace

// The field strings are the keys that content sets, such as {"_minigamesLoadingScreen": 1}, so
// renaming one leaves existing content without its value.
void MinigamesController::Describe(engine::TypeBuilder<MinigamesController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<MinigamesControllerBase>()
      .field("_minigamesLoadingScreen", &MinigamesController::_minigamesLoadingScreen)
      .field("_customDataLengthLimit", &MinigamesController::_customDataLengthLimit)
      .inject("InjectControllers", &MinigamesController::InjectControllers)
      .inject("InjectConfigs", &MinigamesController::InjectConfigs);
}

void MinigamesController::InjectControllers(
    LoadingControllerBase& loadingController, SavesControllerBase& savesController,
    Collections::CollectionsControllerBase& collectionsController,
    AnalyticsController& analyticsController) {
  _loadingController = engine::Ref<LoadingControllerBase>(&loadingController);
  _savesController = engine::Ref<SavesControllerBase>(&savesController);
  _collectionsController =
      engine::Ref<Collections::CollectionsControllerBase>(&collectionsController);
  _analyticsController = engine::Ref<AnalyticsController>(&analyticsController);
}

void MinigamesController::InjectConfigs(Configs::Common::ScenesConfig& scenesConfig) {
  _scenesConfig = engine::Ref<Configs::Common::ScenesConfig>(&scenesConfig);
}

MinigamesController::MinigameConfig* MinigamesController::GetLaunchedMinigame() const {
  const MinigamesBlockConfig* block = GetLaunchedMinigamesBlock();
  return block != nullptr ? block->GetCurrentMinigame() : nullptr;
}

void MinigamesController::LaunchMinigame(const engine::AssetReference& configReference) {
  // Null stands for the block's own choice of first minigame.
  LaunchMinigame(configReference, nullptr);
}

void MinigamesController::LaunchMinigame(const engine::AssetReference& configReference,
                                         MinigameConfig* minigameConfig) {
  if (_launchRoutine.isRunning()) {
    Debugging::DebuggingController::Log(
        kSender, "'" + minigamesBlockConfigReference.address() + "' is still loading; '" +
                     configReference.address() + "' launches in its place");
    // The old routine must end here. Left running, it would wake after its wait, read the shared
    // block reference, by then another block's, and launch a second time.
    StopRoutine(_launchRoutine);
  }
  // The controller's own reference to the address: its load is never a caller's.
  _launchRoutine = StartRoutine(LaunchRoutine(engine::AssetReference(configReference.address()),
                                              engine::Ref<MinigameConfig>(minigameConfig)));
}

engine::Routine MinigamesController::LaunchRoutine(engine::AssetReference configReference,
                                                   engine::Ref<MinigameConfig> minigameConfig) {
  // The lines up to the first wait run within the caller's LaunchMinigame call, so IsFinished is
  // false and the old block is gone when that call returns.
  _isFinished = false;
  // This gives back the earlier block, even one still loading. A reference taken by
  // GetLastMinigamesBlockAssetReferenceAndClear has left an empty one here, so the load its caller
  // took over is untouched.
  if (minigamesBlockConfigReference.IsValid()) minigamesBlockConfigReference.ReleaseAsset();
  minigamesBlockConfigReference = std::move(configReference);
  engine::LoadHandle<MinigamesBlockConfig> loading =
      minigamesBlockConfigReference.LoadAssetAsync<MinigamesBlockConfig>();
  while (!loading.IsDone()) co_await engine::Wait::NextFrame();

  MinigamesBlockConfig* block = GetLaunchedMinigamesBlock();
  // The wait ends on failure as well as success; a null block is how failure shows. The reference
  // stays held, and the next launch replaces it.
  if (block == nullptr) {
    LogError("the block '" + minigamesBlockConfigReference.address() + "' could not be loaded (" +
             loading.error() + "); nothing is launched");
    co_return;
  }
  // Reported before a minigame is chosen, so a block without minigames is reported as started too.
  if (_analyticsController) _analyticsController->MinigamesBlockStarted(block->name());
  MinigameConfig* first =
      minigameConfig ? minigameConfig.get() : block->GetFirstMinigame(GetLaunchingParams());
  if (first == nullptr) {
    LogError("the block '" + block->name() + "' has no minigame; nothing is launched");
    co_return;
  }
  LaunchMinigame(*first, false);
}

// Needs a held block that has finished loading: both callers have read it from
// GetLaunchedMinigamesBlock before they call, and it is not tested again here.
void MinigamesController::LaunchMinigame(MinigameConfig& minigameConfig,
                                         bool useCustomLoadingScreen) {
  MinigamesBlockConfig* block = GetLaunchedMinigamesBlock();
  // The block must know its current minigame before the scene loads, since GetLaunchedMinigame and
  // FinishMinigame both ask the block for it.
  block->LaunchMinigame(&minigameConfig);
  const Configs::Minigames::MinigameInfoConfig* info = minigameConfig.MinigameInfoConfig();
  if (info == nullptr) {
    LogError("the minigame '" + minigameConfig.ToString() + "' has no information; its scene " +
             "is not loaded");
  } else if (LoadingControllerBase* loading = _loadingController.get()) {
    const MinigamesBlockInfoConfig* blockInfo = block->InfoConfig();
    // With the controller's screen 1 and the block's screen 3, the first minigame loads behind 1
    // and the later ones behind 3. A block without information falls back to the controller's
    // screen.
    const UI::Loading::LoadingScreenType screen = useCustomLoadingScreen && blockInfo != nullptr
                                                      ? blockInfo->LoadingScreenType()
                                                      : _minigamesLoadingScreen;
    loading->LoadScene(info->SceneReference(), screen);
  }
  if (_analyticsController) _analyticsController->MinigameStarted(minigameConfig.ToString());
}

void MinigamesController::RestartLastMinigamesBlock() {
  if (!minigamesBlockConfigReference.RuntimeKeyIsValid()) {
    LogError("no block to restart; the main menu loads");
    LoadMainMenu();
    return;
  }
  // The argument is the very member the routine releases. This works because LaunchMinigame makes
  // a new reference from the address before the routine starts.
  LaunchMinigame(minigamesBlockConfigReference);
}

void MinigamesController::LoadMainMenu() {
  LoadingControllerBase* loading = _loadingController.get();
  const Configs::Common::ScenesConfig* scenes = _scenesConfig.get();
  // Without a loading controller or a scenes config nothing loads.
  if (loading != nullptr && scenes != nullptr) loading->LoadScene(scenes->MenuSceneReference());
}

void MinigamesController::FinishMinigame() {
  // One null test covers three cases: no held block, a block still loading, and a block with no
  // current minigame.
  MinigamesBlockConfig* block = GetLaunchedMinigamesBlock();
  MinigameConfig* minigame = block != nullptr ? block->GetCurrentMinigame() : nullptr;
  if (minigame == nullptr) {
    LogError("no launched minigame to finish");
    return;
  }
  // A copy of the text, used for the report, the count and the log after the block has moved on to
  // its next minigame.
  const std::string id = minigame->ToString();
  if (_analyticsController) _analyticsController->MinigameFinished(id);
  if (ProgressData* progress = Progress()) {
    auto& counts = progress->minigamesData;
    // A linear search by id keeps one entry per minigame: a second finish of 'Catch' raises its
    // count from 1 to 2 and adds no entry. The record is changed in memory and not saved here.
    const auto found = std::find_if(counts.begin(), counts.end(),
                                    [&id](const MinigameData& data) { return data.id == id; });
    if (found != counts.end()) {
      ++found->completionCount;
    } else {
      counts.emplace_back(id);  // counts its first completion
    }
  }
  if (block->IsLast()) {
    // Set before the reward is granted, so code reached from ReceiveNextCollectible already sees
    // the block as finished.
    _isFinished = true;
    if (block->GiveRewardAfterCompletion()) {
      if (Collections::CollectionsControllerBase* collections = _collectionsController.get())
        collections->ReceiveNextCollectible();
    }
    // Comes after the reward, so the collectible's event precedes the block's finish. The block
    // stays held, which lets RestartLastMinigamesBlock start it again.
    if (_analyticsController) _analyticsController->MinigamesBlockFinished(block->name());
    return;
  }
  MinigameConfig* next = block->GetNextMinigame(GetLaunchingParams());
  if (next == nullptr) {
    LogError("the block '" + block->name() + "' has no minigame after '" + id + "'");
    return;
  }
  LaunchMinigame(*next, true);
}

// Points into the saves controller's own record, so edits through it change the live progress at
// once; null without a saves controller.
ProgressData* MinigamesController::Progress() const {
  SavesControllerBase* saves = _savesController.get();
  return saves != nullptr ? &saves->GetProgressData() : nullptr;
}

// The pointer leads into the record's list. Do not keep it across SaveCustomData with a new key,
// as an append may move the entries.
MinigamesController::MinigameCustomData* MinigamesController::GetCustomData(std::string_view id) {
  ProgressData* progress = Progress();
  if (progress == nullptr) return nullptr;
  auto& entries = progress->customMinigamesData;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [id](const MinigameCustomData& data) { return data.id == id; });
  return found != entries.end() ? &*found : nullptr;
}

// The length limit is not applied here: it belongs to the JSON forms, so a longer text can be
// stored and is then refused on reading.
void MinigamesController::SaveCustomData(const MinigameCustomData& data) {
  ProgressData* progress = Progress();
  if (progress == nullptr) return;
  if (MinigameCustomData* entry = GetCustomData(data.id)) {
    entry->Copy(data);
  } else {
    progress->customMinigamesData.push_back(data);
  }
  // Not null here, because Progress() got the record from this same controller.
  _savesController->SaveProgressData();
}

bool MinigamesController::ReadCustomDataJson(std::string_view id, void* object,
                                             const engine::TypeInfo& type) {
  const MinigameCustomData* entry = GetCustomData(id);
  // A key never stored is an ordinary answer, so it gives false without a warning.
  if (entry == nullptr) return false;
  try {
    const std::string& text = entry->parameters;
    // Compared as signed numbers. With a limit of 64, a text of 64 bytes passes and one of 65 is
    // refused; a negative limit refuses even an empty text.
    if (static_cast<std::int64_t>(text.size()) > _customDataLengthLimit) {
      throw std::length_error(TooLong(id, text.size(), _customDataLengthLimit));
    }
    engine::JsonUtility::FromJsonOverwrite(text, object, type);
    return true;
  } catch (...) {
    // The throw above and errors from parsing end in the same warning. GetCustomDataJson then
    // drops its value, so a partly filled object never reaches its caller.
    engine::Log::Warning("GetCustomDataJson failed \"" +
                         engine::ExceptionMessage(std::current_exception()) + "\"");
    return false;
  }
}

void MinigamesController::WriteCustomDataJson(std::string_view id, const void* object,
                                              const engine::TypeInfo& type) {
  try {
    std::string text = engine::JsonUtility::ToJson(object, type);
    // Tested before anything is stored, so a refused text leaves the earlier entry as it was.
    if (static_cast<std::int64_t>(text.size()) > _customDataLengthLimit) {
      throw std::length_error(TooLong(id, text.size(), _customDataLengthLimit));
    }
    // Inside the try block, so an exception while storing or saving also becomes a warning and
    // does not reach the caller.
    SaveCustomData(MinigameCustomData(std::string(id), std::move(text)));
  } catch (...) {
    engine::Log::Warning("SetCustomDataJson failed \"" +
                         engine::ExceptionMessage(std::current_exception()) + "\"");
  }
}

}  // namespace TuffinWickley::Controllers
