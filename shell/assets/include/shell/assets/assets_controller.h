#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "shell/controllers/controller.h"

namespace TuffinWickley::Controllers::Assets {

// The one place where the game loads and releases assets by address outside scenes. Each
// reference (references with the same address are the same reference) is loaded at most once at
// a time, and there is no count of owners: the first release frees it for every holder. Loads
// and releases are logged ("Asset <name> loaded.", "Asset <name> released."; `_showLog`). After
// a release the engine is asked to unload what nothing uses, at most once per
// `_releasingInterval` seconds of game time: a burst of releases costs one unload at once and
// one more when the interval ends.
class AssetsController final : public engine::Behaviour, public IController {
  ENGINE_COMPONENT(AssetsController, "TuffinWickley.Controllers.Assets.AssetsController");

 public:
  using LoadFinished = std::function<void(const engine::AssetReference&)>;

  static void Describe(engine::TypeBuilder<AssetsController>& b);

  AssetsController() = default;
  // A copy has the settings, none of the loads.
  AssetsController(const AssetsController& other)
      : engine::Behaviour(other),
        _showLog(other._showLog),
        _releasingInterval(other._releasingInterval) {}

  // Nothing to do.
  void Initialize() override {}

  // Loads the reference and completes with the reference the controller keeps once the load
  // has ended (its asset missing when the load failed). A reference already loaded completes at
  // once, one whose load is running when that load ends, without loading again; a reference
  // without an address completes at once. A `reference` that holds no load of its own (another
  // holder of the same address) is given the load the controller keeps, so its asset reads
  // from it too.
  Zarn::Core::Asyncs::Promise<engine::AssetReference> LoadAssetAsync(
      engine::AssetReference& reference);
  // Starts the load routine and returns at once; `onFinished` (may be empty) is called when
  // the load ends, failed or not. A reference without an address, already loaded or loading
  // starts nothing and is never called back: such callers test its asset themselves.
  void LoadAsset(const engine::AssetReference& reference, LoadFinished onFinished = {});
  // Releases a loaded reference for every holder; nothing for one without an asset.
  void ReleaseAsset(const engine::AssetReference& reference);
  // Loaded through the controller, and its asset is present.
  bool IsAssetLoaded(const engine::AssetReference& reference) const;

  // The references loaded or loading, and those loading.
  std::span<const engine::AssetReference> loadedAssets() const { return _loadedAssets; }
  std::span<const engine::AssetReference> assetsToLoad() const { return _assetsToLoad; }

 private:
  struct Joined {
    engine::AssetReference reference;
    Zarn::Core::Asyncs::PromiseCompletionSource<engine::AssetReference> source;
  };

  engine::Routine LoadRoutine(engine::AssetReference reference, LoadFinished onFinished);
  engine::Routine ReleaseTimer();
  engine::AssetReference* FindLoaded(const engine::AssetReference& reference);
  bool IsLoading(const engine::AssetReference& reference) const;
  // Completes the promises that joined the load of `reference`.
  void CompleteJoined(const engine::AssetReference& reference);

  bool _showLog = true;
  float _releasingInterval = 1.0f;
  std::vector<engine::AssetReference> _assetsToLoad;
  std::vector<engine::AssetReference> _loadedAssets;
  bool _readyToRelease = true;
  bool _releasingRequired = false;
  std::vector<Joined> _joined;  // promises waiting for a load they did not start
};

}  // namespace TuffinWickley::Controllers::Assets
