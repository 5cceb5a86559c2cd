/*
 * Runs asset loads as routines and lets flows that ask for the same reference share one load. A
 * reference enters two lists when its load starts, leaves the loading list when the load ends and
 * leaves the loaded list on release. A failed load keeps its entry in the loaded list without an
 * asset, so the asset and not the entry tells whether it is loaded. Releases feed a timer that
 * gathers later unload requests into one.
 */
#include "shell/assets/assets_controller.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/assets/load_handle.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Controllers::Assets {

using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::PromiseCompletionSource;

namespace {

constexpr std::string_view kLogSender = "AssetsController";

// A load that ended without an asset.
bool HoldsFailedLoad(const engine::AssetReference& reference) {
  return reference.IsValid() && reference.IsDone() && !reference.Asset();
}

}  // namespace

Promise<engine::AssetReference> AssetsController::LoadAssetAsync(
    engine::AssetReference& reference) {
  PromiseCompletionSource<engine::AssetReference> source;
  Promise<engine::AssetReference> promise = source.promise();
  if (!reference.RuntimeKeyIsValid()) {
    source.SetResult(reference);
    return promise;
  }
  engine::AssetReference* kept = FindLoaded(reference);
  const bool loading = IsLoading(reference);
  // An entry that is neither loading nor holding an asset is a failed load: it falls through to
  // LoadAsset below, which tries again.
  if (kept != nullptr && (loading || kept->Asset())) {
    // A caller's own working load is left alone; one that is missing or failed is replaced by the
    // kept one.
    if (!reference.IsValid() || HoldsFailedLoad(reference)) reference = *kept;
    if (loading) {
      _joined.push_back({*kept, source});
    } else {
      source.SetResult(*kept);
    }
    return promise;
  }
  LoadAsset(reference, [source](const engine::AssetReference& loaded) { source.SetResult(loaded); });
  return promise;
}

void AssetsController::LoadAsset(const engine::AssetReference& reference,
                                 LoadFinished onFinished) {
  StartRoutine(LoadRoutine(reference, std::move(onFinished)));
}

engine::Routine AssetsController::LoadRoutine(engine::AssetReference reference,
                                              LoadFinished onFinished) {
  // Tested here as well as in LoadAssetAsync, because LoadAsset can be called directly.
  if (!reference.RuntimeKeyIsValid() || IsAssetLoaded(reference) || IsLoading(reference)) {
    co_return;
  }
  if (engine::AssetReference* kept = FindLoaded(reference)) {
    *kept = reference;  // the list keeps the holder whose load runs
  } else {
    _loadedAssets.push_back(reference);
  }
  _assetsToLoad.push_back(reference);
  if (HoldsFailedLoad(reference)) reference.ReleaseAsset();  // try again
  const engine::LoadHandle<engine::Object> load = reference.LoadAssetAsync();
  co_await load;

  // Erased by value, since other loads may have changed the list during the wait. It must precede
  // the callbacks: a flow asking again from one would otherwise join a load that has already
  // ended.
  std::erase(_assetsToLoad, reference);
  if (_showLog) {
    if (const engine::Object* asset = reference.Asset().get()) {
      Debugging::DebuggingController::Log(kLogSender, "Asset " + asset->name() + " loaded.");
    }
  }
  try {
    if (onFinished) onFinished(reference);
  } catch (...) {
    // The joined promises must complete even when the callback throws, or their flows would wait
    // forever.
    CompleteJoined(reference);
    throw;
  }
  CompleteJoined(reference);
}

void AssetsController::CompleteJoined(const engine::AssetReference& reference) {
  // Completing runs the awaiting flows at once, and they may load again: take ours out first.
  std::vector<Joined> finished;
  std::vector<Joined> waiting;
  for (Joined& joined : _joined) {
    (joined.reference == reference ? finished : waiting).push_back(std::move(joined));
  }
  // Put back before any result is set, so a flow that joins a new load while being resumed lands
  // in the live list.
  _joined = std::move(waiting);
  for (const Joined& joined : finished) joined.source.SetResult(joined.reference);
}

void AssetsController::ReleaseAsset(const engine::AssetReference& reference) {
  if (!reference.RuntimeKeyIsValid()) return;
  const auto found = std::find(_loadedAssets.begin(), _loadedAssets.end(), reference);
  if (found == _loadedAssets.end() || !found->Asset()) return;
  // Copied because the erase below invalidates `found`, while the name and the release still need
  // the reference.
  engine::AssetReference kept = *found;  // shares the load
  if (_showLog) {
    Debugging::DebuggingController::Log(kLogSender,
                                        "Asset " + kept.Asset()->name() + " released.");
  }
  _loadedAssets.erase(found);
  kept.ReleaseAsset();

  // With an interval of 1, releases at 0, 0.2 and 0.5 seconds unload at 0, then once more at about
  // 1 for the later two.
  if (_readyToRelease) {
    engine::Assets::UnloadUnused();
    _readyToRelease = false;
    StartRoutine(ReleaseTimer());
  } else {
    _releasingRequired = true;
  }
}

engine::Routine AssetsController::ReleaseTimer() {
  co_await engine::Wait::Seconds(_releasingInterval);
  _readyToRelease = true;
  if (_releasingRequired) {
    _releasingRequired = false;
    engine::Assets::UnloadUnused();
  }
}

bool AssetsController::IsAssetLoaded(const engine::AssetReference& reference) const {
  const auto found = std::find(_loadedAssets.begin(), _loadedAssets.end(), reference);
  return found != _loadedAssets.end() && found->Asset();
}

// The pointer leads into the vector: use it before anything adds to or erases from the list.
engine::AssetReference* AssetsController::FindLoaded(const engine::AssetReference& reference) {
  const auto found = std::find(_loadedAssets.begin(), _loadedAssets.end(), reference);
  return found == _loadedAssets.end() ? nullptr : &*found;
}

bool AssetsController::IsLoading(const engine::AssetReference& reference) const {
  return std::find(_assetsToLoad.begin(), _assetsToLoad.end(), reference) != _assetsToLoad.end();
}

}  // namespace TuffinWickley::Controllers::Assets
