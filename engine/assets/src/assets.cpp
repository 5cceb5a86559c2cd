/*
 * Loads assets by address, counts their use and destroys them on request. StartLoadAt finds or
 * makes the one record of an address, raises its count and queues a waiter with the frame it is
 * due. Pump then steps the loads once a frame, builds those that are ready and completes the due
 * waiters, while a load with no latency does the same inside the call through DriveNow. Giving a
 * load back only lowers the count; the asset itself goes in DestroyUnused, after UnloadUnused has
 * asked for it. Handles, records and copies share one AssetState per engine.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "asset_state.h"
#include "engine/assets/content_error.h"
#include "engine/core/destroy.h"
#include "engine/core/engine_context.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {

using detail::AssetRecord;
using detail::AssetsState;
using detail::AssetState;
using detail::LoadState;

namespace detail {

namespace {

// Every pass of the pump lets each load take one step; a chain of dependencies takes one pass
// per link, so this only stops a runaway.
constexpr int kMaxPumpPasses = 100000;

void Succeed(const std::shared_ptr<LoadState>& state, Object& asset) {
  state->status = LoadStatus::Succeeded;
  state->result = Ref<Object>(&asset);
  LoadState::Finish(state);
}

void FailState(const std::shared_ptr<LoadState>& state, const std::string& error) {
  state->status = LoadStatus::Failed;
  state->error = error;
  state->exception = std::make_exception_ptr(ContentError(error));
  state->released = true;  // a failed load counts nothing, so there is nothing to give back
  LoadState::Finish(state);
}

// Completes the waiters of a built record whose frame has come.
bool CompleteDueWaiters(AssetRecord& record) {
  const int frame = Time::frameCount();
  // Due waiters are moved out before any is finished, because finishing a handle can run code that
  // starts another load of this record and so adds to the list.
  std::vector<Waiter> due;
  auto& waiting = record.waiting;
  // One pass: those not due keep their order, without an erase per waiter.
  std::size_t kept = 0;
  // With due frames 10, 12, 10, 13 at frame 11, both tens go to due, 12 moves to slot 0 and 13 to
  // slot 1; kept ends at 2 and the last two slots are erased.
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    if (waiting[i].dueFrame <= frame) {
      due.push_back(std::move(waiting[i]));
    } else {
      if (kept != i) waiting[kept] = std::move(waiting[i]);
      ++kept;
    }
  }
  waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(kept), waiting.end());
  for (const Waiter& waiter : due) {
    Object* asset = waiter.hasPart ? record.asset.FindPart(waiter.part) : record.asset.get();
    if (asset != nullptr && waiter.accepts(*asset)) {
      Succeed(waiter.state, *asset);
      continue;
    }
    // A handle given back while it waited has lowered the count already, so it must not lower it a
    // second time.
    if (!waiter.state->released && record.count > 0) --record.count;  // given back at once
    if (waiter.hasPart && asset == nullptr) {
      FailState(waiter.state, "No asset at address '" + waiter.state->address + "': '" +
                                  record.address + "' has no part named '" + waiter.part + "'");
      continue;
    }
    FailState(waiter.state, "The asset at '" + waiter.state->address + "' is a " +
                                (asset != nullptr ? std::string(asset->typeName()) : "nothing") +
                                ", not a " + waiter.typeName);
  }
  return !due.empty();
}

void FailRecord(const std::shared_ptr<AssetRecord>& record, const std::string& error) {
  AssetState& state = AssetsState();
  // A resource has no address, which tells the two maps apart. The search goes by the record
  // itself because a resource does not know its own key.
  auto& owner = record->address.empty() ? state.resources : state.records;
  for (auto it = owner.begin(); it != owner.end(); ++it) {
    if (it->second == record) {
      owner.erase(it);
      break;
    }
  }
  record->load.reset();
  record->count = 0;
  record->error = error;
  // Handles whose frame has not come yet fail when it does.
  std::vector<Waiter> waiting = std::exchange(record->waiting, {});
  const int frame = Time::frameCount();
  for (Waiter& waiter : waiting) {
    if (waiter.dueFrame <= frame) {
      FailState(waiter.state, error);
    } else {
      // The record's count is gone, so this handle has nothing left to give back, even though it
      // reports the failure only at its frame.
      waiter.state->released = true;
      state.failures.push_back({std::move(waiter.state), waiter.dueFrame, error});
    }
  }
}

bool CompleteDueFailures() {
  AssetState& state = AssetsState();
  const int frame = Time::frameCount();
  // Collected first, since finishing a handle can start a load that fails and adds to the same
  // list, which would break the iteration.
  std::vector<PendingFailure> due;
  auto& failures = state.failures;
  for (auto it = failures.begin(); it != failures.end();) {
    if (it->dueFrame <= frame) {
      due.push_back(std::move(*it));
      it = failures.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingFailure& failure : due) FailState(failure.state, failure.error);
  return !due.empty();
}

void DestroyUnused() {
  AssetState& state = AssetsState();
  // Copies made by InstantiateAsync and destroyed otherwise give their template back.
  for (const Instance& gone : state.instances.TakeDestroyed()) {
    ReleaseLoadState(gone.templateLoad, gone.templateLoad->address);
  }
  // Destroying an asset gives its dependencies back, which may leave them unused in turn.
  for (bool changed = true; changed;) {
    // Repeats until a pass destroys nothing. If "b" depends on "a", the first pass skips "a" with
    // count 1, then destroys "b" and so brings "a" to 0; the second pass destroys "a".
    changed = false;
    for (auto it = state.records.begin(); it != state.records.end();) {
      // This copy keeps the record alive after its map entry is erased below.
      const std::shared_ptr<AssetRecord> record = it->second;
      // A record still loading or with waiters stays even at count 0, so a load given back early
      // still runs to its end before it can be destroyed.
      if (!record->built || record->count > 0 || !record->waiting.empty()) {
        ++it;
        continue;
      }
      it = state.records.erase(it);
      record->asset.Destroy();
      for (const LoadHandle<Object>& dependency : std::exchange(record->dependencies, {})) {
        ReleaseLoadState(dependency.state(), dependency.address());
      }
      changed = true;
    }
  }
}

}  // namespace

void InstanceList::Add(Instance instance) {
  _items.push_back(std::move(instance));
  Place(_items.size() - 1);
}

// Points both lookups at the slot. It must run whenever an item lands in a new slot, or the
// lookups would return another copy.
void InstanceList::Place(std::size_t index) {
  const Instance& instance = _items[index];
  _byId[instance.id] = index;
  _byHandle[instance.handle.get()] = index;
}

// The pointer leads into the vector and holds only until the list next changes; callers copy what
// they need before they remove the item.
Instance* InstanceList::FindById(InstanceId id) {
  const auto found = _byId.find(id);
  return found != _byId.end() ? &_items[found->second] : nullptr;
}

Instance* InstanceList::FindByHandle(const LoadState* handle) {
  const auto found = _byHandle.find(handle);
  return found != _byHandle.end() ? &_items[found->second] : nullptr;
}

// Removing B from A, B, C, D moves D into slot 1 and drops the last slot. Both keys are erased
// first because the argument usually refers to the very slot that is overwritten. An id not in the
// list throws.
void InstanceList::Remove(const Instance& instance) {
  const std::size_t at = _byId.at(instance.id);
  _byId.erase(instance.id);
  _byHandle.erase(instance.handle.get());
  // The last item needs no replacement, and moving it onto itself is avoided.
  if (at + 1 != _items.size()) {
    _items[at] = std::move(_items.back());
    Place(at);
  }
  _items.pop_back();
}

std::vector<Instance> InstanceList::TakeDestroyed() {
  std::vector<Instance> destroyed;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (!_items[i].object) {
      // The keys are read before the item is moved out, as the move leaves its handle empty.
      _byId.erase(_items[i].id);
      _byHandle.erase(_items[i].handle.get());
      destroyed.push_back(std::move(_items[i]));
      continue;
    }
    if (kept != i) {
      _items[kept] = std::move(_items[i]);
      Place(kept);
    }
    ++kept;
  }
  _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(kept), _items.end());
  return destroyed;
}

void InstanceList::Clear() {
  _items.clear();
  _byId.clear();
  _byHandle.clear();
}

AssetState::AssetState() = default;

AssetState::~AssetState() { Clear(); }

// The maps are swapped out before anything is destroyed, so code run by the destruction finds no
// records. With the flag set, ReleaseLoadState returns at once, and dependencies can be dropped
// without counting. A second call, from the destructor after the shutdown handler, finds
// everything empty.
void AssetState::Clear() {
  cleared = true;
  // Handles and loads may outlive the engine; what they hold must not reach back in here.
  auto addressed = std::exchange(records, {});
  auto kept = std::exchange(resources, {});
  for (auto* map : {&addressed, &kept}) {
    for (auto& [address, record] : *map) {
      record->dependencies.clear();
      record->waiting.clear();
      record->load.reset();
      record->asset.Destroy();
    }
  }
  loads.clear();
  failures.clear();
  instances.Clear();
  unloads.clear();
}

AssetState& AssetsState() { return EngineContext::Required().Get<AssetState>(); }

AssetState* FindAssetsState() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<AssetState>() : nullptr;
}

bool AcceptsAnything(Object&) { return true; }

std::shared_ptr<LoadState> StartLoadAt(std::string_view address, bool (*accepts)(Object&),
                                       const std::string& typeName, int dueFrame, bool now) {
  AssetState& state = AssetsState();
  auto load = std::make_shared<LoadState>();
  load->address = std::string(address);
  if (now) dueFrame = Time::frameCount();

  // The caller gets a handle either way: failed already when its frame has come, else pending
  // until CompleteDueFailures reaches it.
  auto fail = [&](const std::string& error) {
    if (dueFrame <= Time::frameCount()) {
      FailState(load, error);  // due already: a load driven at once needs its outcome now
    } else {
      load->released = true;
      state.failures.push_back({load, dueFrame, error});
    }
    return load;
  };
  // For "textures/x#y" the catalog and the record map are asked for "textures/x", and "y" is kept
  // in the waiter. Loading "textures/x#z" as well gives one record with count 2.
  const AssetAddress split = SplitAddress(address);
  const CatalogEntry* entry = state.catalog.Find(split.asset);
  if (entry == nullptr) return fail("No asset at address '" + load->address + "'");
  if (entry->type == asset_types::kScene) {
    return fail("The asset at '" + load->address + "' is a scene: SceneManager loads scenes");
  }
  const auto loader = state.loaders.find(entry->type);
  if (loader == state.loaders.end()) {
    return fail("The asset at '" + load->address + "' has the type '" + entry->type +
                "', which no loader reads");
  }

  // A part is counted as a load of its asset: the asset lives while any of its parts is used.
  const std::string assetAddress(split.asset);
  // An existing record, loading or built, is joined: only the count and the waiters grow, and the
  // file is not read again.
  std::shared_ptr<AssetRecord>& record = state.records[assetAddress];
  if (!record) {
    record = std::make_shared<AssetRecord>();
    record->address = assetAddress;
    record->entry = *entry;
    // The load is told how many frames it has until the handle is due, which is 0 for one driven
    // at once.
    record->load = ContentLoad::Start(assetAddress, entry->type, Assets::FileOf(*entry),
                                      entry->file, loader->second.loader,
                                      dueFrame - Time::frameCount(), loader->second.sidecarSuffix);
  }
  const std::shared_ptr<AssetRecord> kept = record;  // the map may change under what follows
  // Counted before it is driven, so that a failure or a type mismatch has this load to take off
  // again.
  ++kept->count;
  kept->waiting.push_back(
      {load, dueFrame, accepts, typeName, std::string(split.part), split.hasPart});
  if (now) {
    DriveNow(kept);
    CompleteDueWaiters(*kept);
  }
  return load;
}

void ReleaseLoadState(const std::shared_ptr<LoadState>& load, std::string_view address) {
  AssetState& state = AssetsState();
  if (state.cleared) return;
  if (!load) {
    Log::Warning("Cannot release an empty load handle");
    return;
  }
  // Must come before the check of the released flag: InstantiateAsync sets that flag on its
  // handles from the start, so they would otherwise be reported as given back already. Releasing
  // such a handle destroys the copy and gives back its template.
  if (const Instance* instance = state.instances.FindByHandle(load.get())) {
    if (SceneObject* copy = instance->object.get()) {
      Assets::ReleaseInstance(*copy);
    } else {
      // Copied out first, since Remove overwrites or drops the item that instance points to.
      const std::shared_ptr<LoadState> templateLoad = instance->templateLoad;
      state.instances.Remove(*instance);
      ReleaseLoadState(templateLoad, templateLoad->address);
    }
    return;
  }
  if (load->released) {
    // A failed load was taken off the count when it failed, so giving it back is accepted without
    // a warning.
    if (load->status != LoadStatus::Failed) {
      Log::Warning("Cannot release '" + std::string(address) +
                   "': that load was given back already");
    }
    return;
  }
  AssetRecord* record = FindRecord(load->address);
  if (record == nullptr || record->count == 0) {
    Log::Warning("Cannot release '" + std::string(address) + "': it is not loaded");
    return;
  }
  load->released = true;
  --record->count;  // at 0 the asset is unused, destroyed by the next UnloadUnused
}

AssetRecord* FindRecord(std::string_view address) {
  auto& records = AssetsState().records;
  const auto found = records.find(SplitAddress(address).asset);
  return found != records.end() ? found->second.get() : nullptr;
}

// Walks from `to` through the dependencies of records still loading. If "a" needs "b" and "b"
// needs "c", then from "c" to "a" visits a, b, c and returns true. `from` must be an address
// without a part, as only the asset half is compared with it.
bool WouldCycle(const std::string& from, const std::string& to) {
  const AssetState& state = AssetsState();
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> stack{to};
  while (!stack.empty()) {
    const std::string address = std::move(stack.back());
    stack.pop_back();
    if (SplitAddress(address).asset == from) return true;
    // An address met twice is not followed again, which also ends the walk if the dependencies
    // already form a loop.
    if (!seen.insert(address).second) continue;
    const auto found = state.records.find(SplitAddress(address).asset);
    // A built record waits for nothing, so no cycle can run through it.
    if (found == state.records.end() || found->second->built || !found->second->load) continue;
    for (const std::string& next : found->second->load->dependencyAddresses()) {
      stack.push_back(next);
    }
  }
  return false;
}

bool AdvanceRecord(const std::shared_ptr<AssetRecord>& record, bool now) {
  bool changed = false;
  if (!record->built) {
    if (!record->load) return false;
    ContentLoad& load = *record->load;
    // In the pump the loads are stepped from their own list before the records, so here they only
    // need stepping when driven at once.
    if (now) {
      while (load.Advance(true)) changed = true;
    }
    // Scaled so that a load at 1 shows as 0.99 while its asset is still to be built; 0.5 shows as
    // 0.495.
    for (auto& waiter : record->waiting) waiter.state->progress = load.progress() * 0.99f;
    if (load.hasFailed()) {
      const std::string error = load.error();  // the load goes with the record
      FailRecord(record, error);
      return true;
    }
    if (!load.isReady()) return changed;
    LoadedAsset built;
    try {
      built = load.prepared().Build(load.resolver());
    } catch (const ContentError& error) {
      FailRecord(record, error.what());
      return true;
    } catch (const std::exception& error) {
      // A ContentError's text is passed on as it stands; other exceptions get the file name in
      // front.
      FailRecord(record, load.fileName() + ": " + error.what());
      return true;
    }
    if (built.get() == nullptr) {
      FailRecord(record, load.fileName() + ": its loader made nothing");
      return true;
    }
    record->asset = std::move(built);
    record->built = true;
    // The dependency loads move to the record before the load is dropped, so they stay counted for
    // as long as this asset lives.
    record->dependencies = load.TakeDependencies();
    record->load.reset();
    changed = true;
  }
  // The call stands on the left so that it runs even when something has changed already.
  return CompleteDueWaiters(*record) || changed;
}

void DriveNow(const std::shared_ptr<AssetRecord>& driven) {
  // A record that fails leaves the map, which may hold the only other reference to it.
  const std::shared_ptr<AssetRecord> record = driven;
  // Ends when the record is built, when it has failed and lost its load, or when a step changes
  // nothing.
  while (!record->built && record->load && AdvanceRecord(record, true)) {
  }
  // A record built earlier has only its waiters to complete: those due now.
  if (record->built) CompleteDueWaiters(*record);
}

}  // namespace detail

void Assets::Install(Engine& engine) {
  AssetState& state = engine.context().Emplace<AssetState>();
  detail::RegisterBuiltInLoaders(state);
  engine.AddPhaseHandler(FramePhase::PlatformPump, &Assets::Pump);
  engine.AddShutdownHandler([] {
    if (AssetState* assets = detail::FindAssetsState()) assets->Clear();
  });
}

std::shared_ptr<LoadState> Assets::StartLoad(std::string_view address, bool (*accepts)(Object&),
                                             const std::string& typeName) {
  AssetState& state = AssetsState();
  // With the default latency of 1, a load asked for at frame 10 completes at frame 11. At latency
  // 0 it completes inside the call.
  return detail::StartLoadAt(address, accepts, typeName, Time::frameCount() + state.latency,
                             state.latency == 0);
}

void Assets::ReleaseLoad(const std::shared_ptr<LoadState>& state, std::string_view address) {
  detail::ReleaseLoadState(state, address);
}

void Assets::Pump() {
  AssetState& state = AssetsState();
  bool changed = true;
  // Passes repeat until one changes nothing, so a dependency finished in one pass lets its
  // dependents go on in the same frame.
  for (int pass = 0; changed && pass < detail::kMaxPumpPasses; ++pass) {
    changed = false;
    // Iterates over a copy because a step can start further loads, which join the list and take
    // their first step in the next pass.
    const auto loads = state.loads;
    for (const auto& weak : loads) {
      if (const auto load = weak.lock()) changed = load->Advance(false) || changed;
    }
    // Gathered before any is advanced, since a failing record erases itself from the map and a
    // finished handle can add new ones.
    std::vector<std::shared_ptr<AssetRecord>> busy;
    for (const auto& [address, record] : state.records) {
      if (!record->built || !record->waiting.empty()) busy.push_back(record);
    }
    for (const auto& record : busy) changed = detail::AdvanceRecord(record, false) || changed;
    changed = detail::CompleteDueFailures() || changed;
  }
  std::erase_if(state.loads, [](const auto& weak) {
    const auto load = weak.lock();
    return !load || load->isReady() || load->hasFailed();
  });

  const int frame = Time::frameCount();
  std::vector<OperationHandle> done;
  std::erase_if(state.unloads, [&](const detail::UnloadRequest& request) {
    if (request.dueFrame > frame) return false;
    done.push_back(request.operation);
    return true;
  });
  // One sweep serves all requests due this frame, and they finish only after it, when the unused
  // assets are gone.
  if (!done.empty()) {
    detail::DestroyUnused();
    for (OperationHandle& operation : done) operation.Finish();
  }
}

LoadHandle<SceneObject> Assets::InstantiateAsync(std::string_view address, Transform* parent,
                                                 bool inWorldSpace) {
  auto handle = std::make_shared<LoadState>();
  handle->address = std::string(address);
  handle->released = true;  // the copy's load is the template's, given back with the copy
  LoadHandle<SceneObject> templateLoad(StartLoad(
      address, [](Object& asset) { return dynamic_cast<SceneObject*>(&asset) != nullptr; },
      "template"));
  const Ref<Transform> under(parent);
  // Kept apart from the reference, which is empty both when no parent was given and when the
  // parent was destroyed during the load; only the second is a failure.
  const bool hasParent = parent != nullptr;
  templateLoad.Completed +=
      Lambda([handle, under, hasParent, inWorldSpace](LoadHandle<SceneObject>& loaded) {
        auto fail = [&](const std::string& error) {
          handle->status = LoadStatus::Failed;
          handle->error = error;
          handle->exception = std::make_exception_ptr(ContentError(error));
          LoadState::Finish(handle);
        };
        if (loaded.Status() != LoadStatus::Succeeded) {
          fail(loaded.error());
          return;
        }
        if (hasParent && !under) {
          // No copy will hold the template's load, so it is given back here.
          detail::ReleaseLoadState(loaded.state(), loaded.address());
          fail("The parent of the copy of '" + loaded.address() + "' was destroyed");
          return;
        }
        SceneObject& copy = Instantiate(*loaded.Result(), under.get(), inWorldSpace);
        // Listed before the handle finishes, so code run by its completion can already release the
        // copy.
        AssetsState().instances.Add({Ref<SceneObject>(&copy), copy.id(), loaded.state(), handle});
        handle->status = LoadStatus::Succeeded;
        handle->result = Ref<Object>(&copy);
        LoadState::Finish(handle);
      });
  return LoadHandle<SceneObject>(handle);
}

// Returns false and leaves the object alone when InstantiateAsync did not make it or it was
// released before. The copy leaves the list before it is destroyed, so DestroyUnused cannot give
// its template back a second time.
bool Assets::ReleaseInstance(SceneObject& instance) {
  AssetState& state = AssetsState();
  const detail::Instance* found = state.instances.FindById(instance.id());
  if (found == nullptr) return false;
  const std::shared_ptr<LoadState> templateLoad = found->templateLoad;
  state.instances.Remove(*found);
  Destroy(instance);
  detail::ReleaseLoadState(templateLoad, templateLoad->address);
  return true;
}

OperationHandle Assets::UnloadUnused() {
  AssetState& state = AssetsState();
  ++state.unloadCalls;
  OperationHandle operation = OperationHandle::Make();
  // Due in the next frame's pump, so loads given back later in this frame are swept as well.
  state.unloads.push_back({operation, Time::frameCount() + 1});
  return operation;
}

int Assets::unloadUnusedCount() { return AssetsState().unloadCalls; }

void Assets::SetLoadLatencyFrames(int frames) { AssetsState().latency = std::max(frames, 0); }

int Assets::loadLatencyFrames() { return AssetsState().latency; }

// An address with a part reports the count of its whole asset.
int Assets::LoadCount(std::string_view address) {
  const AssetRecord* record = detail::FindRecord(address);
  return record != nullptr ? record->count : 0;
}

// Stays true at count 0 until a sweep destroys the asset.
bool Assets::IsLoaded(std::string_view address) {
  const AssetRecord* record = detail::FindRecord(address);
  return record != nullptr && record->built;
}

std::size_t Assets::loadedCount() {
  const auto& records = AssetsState().records;
  return static_cast<std::size_t>(std::count_if(
      records.begin(), records.end(), [](const auto& each) { return each.second->built; }));
}

void Assets::RegisterLoader(std::string type, std::vector<std::string> suffixes, AssetLoader loader,
                            std::string sidecarSuffix) {
  // Registering a type again replaces its loader, a built-in one included.
  AssetsState().loaders[std::move(type)] = {std::move(suffixes), std::move(loader),
                                            std::move(sidecarSuffix)};
}

void Assets::AddProjectSettingsHandler(std::function<void(const ProjectSettings&)> handler) {
  AssetsState().settingsHandlers.push_back(std::move(handler));
}

// The pointer survives later registrations of other types, as map entries do not move; registering
// the same type again changes the loader it points to.
const AssetLoader* Assets::FindLoader(std::string_view type) {
  const auto& loaders = AssetsState().loaders;
  const auto found = loaders.find(type);
  return found != loaders.end() ? &found->second.loader : nullptr;
}

}  // namespace engine
