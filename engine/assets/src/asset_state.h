#pragma once

// The asset system's state, one per engine (a slot of its context), and the steps its parts
// share. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/catalog.h"
#include "engine/assets/content_load.h"
#include "engine/assets/load_handle.h"
#include "engine/assets/operation_handle.h"
#include "engine/assets/project_settings.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;

namespace detail {

// A handle waiting for its record: it completes once the asset is built and its frame has come,
// with the asset or, for an address with a part ("textures/x#y"), the part of that name.
struct Waiter {
  std::shared_ptr<LoadState> state;
  int dueFrame;
  bool (*accepts)(Object&);
  std::string typeName;
  std::string part;
  bool hasPart = false;
};

// One address (or resource path) while it loads and while it is loaded.
struct AssetRecord {
  std::string address;  // empty for a resource
  CatalogEntry entry;
  std::shared_ptr<ContentLoad> load;  // until built
  LoadedAsset asset;
  bool built = false;
  std::vector<LoadHandle<Object>> dependencies;  // released when the asset is destroyed
  int count = 0;                                 // loads not given back
  std::vector<Waiter> waiting;
  std::string error;  // why it failed
};

struct LoaderEntry {
  std::vector<std::string> suffixes;
  AssetLoader loader;
  std::string sidecarSuffix;
};

// A load that failed before it had a record (no such address), completing at its frame.
struct PendingFailure {
  std::shared_ptr<LoadState> state;
  int dueFrame;
  std::string error;
};

// A copy made by InstantiateAsync and the template load it holds.
struct Instance {
  Ref<SceneObject> object;
  InstanceId id;
  std::shared_ptr<LoadState> templateLoad;
  std::shared_ptr<LoadState> handle;  // the instantiate handle's own state
};

// The copies InstantiateAsync made, found by the copy's id and by the handle that made it. Each
// leaves in constant time: the last one takes its place.
class InstanceList {
 public:
  void Add(Instance instance);
  Instance* FindById(InstanceId id);
  Instance* FindByHandle(const LoadState* handle);
  // `instance` is one of this list's.
  void Remove(const Instance& instance);
  // Takes out the copies whose object was destroyed, in the order the others were left in.
  std::vector<Instance> TakeDestroyed();
  void Clear();
  std::size_t size() const { return _items.size(); }

 private:
  void Place(std::size_t index);

  std::vector<Instance> _items;
  std::unordered_map<InstanceId, std::size_t> _byId;
  std::unordered_map<const LoadState*, std::size_t> _byHandle;
};

struct UnloadRequest {
  OperationHandle operation;
  int dueFrame;
};

struct AssetState {
  AssetState();
  ~AssetState();
  AssetState(const AssetState&) = delete;
  AssetState& operator=(const AssetState&) = delete;
  // Engine shutdown: every asset destroyed, every load dropped.
  void Clear();

  std::filesystem::path root;
  Catalog catalog;
  ProjectSettings settings;
  std::map<std::string, LoaderEntry, std::less<>> loaders;
  std::map<std::string, std::shared_ptr<AssetRecord>, std::less<>> records;    // by address
  std::map<std::string, std::shared_ptr<AssetRecord>, std::less<>> resources;  // by path
  std::vector<std::weak_ptr<ContentLoad>> loads;  // in flight, in the order they started
  std::vector<PendingFailure> failures;
  InstanceList instances;
  std::vector<UnloadRequest> unloads;
  std::vector<std::function<void(const ProjectSettings&)>> settingsHandlers;
  int latency = 1;
  int unloadCalls = 0;
  bool cleared = false;  // shut down: loads given back now have nothing to go back to
};

AssetState& AssetsState();
// For destructors, which may run after the engine's modules are gone.
AssetState* FindAssetsState();

// A load of `address` that completes at `dueFrame` (or inside the call with `now`).
std::shared_ptr<LoadState> StartLoadAt(std::string_view address, bool (*accepts)(Object&),
                                       const std::string& typeName, int dueFrame, bool now);
// The record of the asset an address names, part or not; nullptr when none is loading or loaded.
AssetRecord* FindRecord(std::string_view address);
// Gives a load back (see Assets::Release).
void ReleaseLoadState(const std::shared_ptr<LoadState>& state, std::string_view address);
// Whether loading `to` needs `from` on the way, so that `from` waiting for `to` would never end.
bool WouldCycle(const std::string& from, const std::string& to);
// Drives a record's load on this thread until it is built or has failed, and completes the
// waiters that are due.
void DriveNow(const std::shared_ptr<AssetRecord>& record);
// One step of a record; true when something changed.
bool AdvanceRecord(const std::shared_ptr<AssetRecord>& record, bool now);

bool AcceptsAnything(Object& asset);

// The built-in loaders ("Config", "Template", "Text").
void RegisterBuiltInLoaders(AssetState& state);

}  // namespace detail
}  // namespace engine
