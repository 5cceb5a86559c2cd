/*
 * Takes components from Awake and OnEnable through Start and the phase lists to OnDisable and
 * OnDestroy. Activation and enabling changes end in WakeAndEnableComponent or Disable; a newly
 * live component with a Start or frame callback waits in pendingStart until RunStartPoint lets it
 * join the phases. A deferred destroy first marks and queues its target, and
 * ProcessPendingDestroys later runs the last callbacks. Destroyed objects then sit in the
 * graveyard until the outermost DispatchScope closes, so walks may keep raw pointers. Callbacks
 * can re-enter these methods, so flags are set before a call and checked again after it.
 */
#include "lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine::detail {
namespace {

// Absorbs rounding in summed times: an entry due at 0.1 + 0.2 = 0.30000000000000004 still counts
// as due when the clock reads 0.3, instead of waiting another frame.
constexpr double kTimeEpsilon = 1e-9;

// A type with a frame callback but no Start still passes through the pending queue, because
// RunStartPoint is what first puts its components into the phase lists.
bool NeedsStart(const ComponentType& type) {
  return type.Has(Callback::Start) || type.Has(Callback::PhysicsStep) ||
         type.Has(Callback::Update) || type.Has(Callback::AfterUpdate);
}

}  // namespace

void AddStartingScenes(WorldState& state) {
  // The active pointer stays valid when the scene list grows, since the list holds owning pointers
  // and the scene itself does not move.
  state.active = &Lifecycle::NewScene(state, "Untitled", false);
  Lifecycle::NewScene(state, "Persistent", true);
}

DispatchScope::~DispatchScope() {
  WorldState& state = State();
  if (--state.dispatchDepth == 0 && !state.graveyard.empty()) {
    // With the depth back at 1, a scope opened by a destructor goes 1, 2, 1 and never reaches 0,
    // so it cannot start a second sweep inside this one.
    ++state.dispatchDepth;  // destructors of game components may call back in
    while (!state.graveyard.empty()) {
      // The batch is taken out first because a destructor may push more objects into the
      // graveyard; the loop then picks those up in another round.
      auto dead = std::move(state.graveyard);
      dead.clear();
    }
    --state.dispatchDepth;
  }
}

// Does nothing when the type lacks the callback. An exception is logged and stops here, so one
// failing component does not cut short the walk that called it.
void Lifecycle::Call(Component& component, Callback callback) {
  const ComponentType::Plain call = component._type->plain(callback);
  if (call == nullptr) return;
  try {
    call(component);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// ---------------------------------------------------------------------------------------------
// Waking, enabling, disabling

void Lifecycle::Collect(SceneObject& root, bool includeInactive, std::vector<SceneObject*>& out) {
  root.VisitSubtree(includeInactive, [&out](SceneObject& object) {
    out.push_back(&object);
    return true;
  });
}

void Lifecycle::Attached(Component& component) {
  SceneObject& owner = *component._owner;
  if (owner._marked) {
    component._marked = true;  // joins its object's destruction without callbacks
    component._destroying = owner._destroying;
    return;
  }
  // Under an inactive object the component stays unawoken; WakeAndEnable reaches it when the
  // object becomes active.
  if (!owner._activeInHierarchy) return;
  DispatchScope scope;
  WakeAndEnableComponent(component);
}

void Lifecycle::ObjectCreated(SceneObject& object) {
  const Transform* parent = object._transform->_parent;
  if (parent != nullptr) {
    const SceneObject& parentObject = parent->sceneObject();
    // Only flags are settled here and no callback runs. An object made under a marked parent takes
    // over the parent's marks, so it goes with the parent and is not queued separately.
    object._activeInHierarchy = object._activeSelf && parentObject._activeInHierarchy;
    if (parentObject._marked) {
      object._marked = true;
      object._destroying = parentObject._destroying;
      object._transform->_marked = true;
    }
  }
}

// Awake depends on the object being active, not on the component being enabled, so a disabled
// component still gets Awake but no OnEnable. Calling this again is harmless: _awoken and _live
// stop either callback from being repeated.
void Lifecycle::WakeAndEnableComponent(Component& component) {
  SceneObject& owner = *component._owner;
  if (component._marked || !owner._activeInHierarchy) return;
  if (!component._awoken) {
    // Set before the call so that re-entry from Awake cannot run it twice. The serial is also
    // taken first: if a component with serial 5 wakes another inside its Awake, that one gets 6.
    component._awoken = true;
    component._serial = State().nextAwakeSerial++;
    Call(component, Callback::Awake);
  }
  // Checked again because Awake may have destroyed, deactivated or disabled the component, or have
  // toggled it so that a nested call already made it live.
  if (component._marked || !owner._activeInHierarchy || !component._enabled || component._live) {
    return;
  }
  component._live = true;  // before the call, so an OnEnable that disables is answered
  Call(component, Callback::OnEnable);
  if (component._live && !component._marked) BecameLive(component);
}

// A component that has started rejoins its phases at once; one that has not must wait for the next
// Start point.
void Lifecycle::BecameLive(Component& component) {
  if (component._started) {
    AddToPhases(component);
    return;
  }
  if (!NeedsStart(*component._type)) {
    component._started = true;  // nothing to start and no frame callbacks to join
    return;
  }
  // Enabling, disabling and enabling again before the Start point leaves one queue entry, because
  // the flag stays set until RunStartPoint takes the entry out.
  if (!component._startQueued) {
    component._startQueued = true;
    State().pendingStart.emplace_back(&component);
  }
}

// Ticket slots 0, 1 and 2 belong to physicsStep, update and afterUpdate. RemoveFromPhases relies
// on the same order, so the two must change together.
void Lifecycle::AddToPhases(Component& component) {
  const ComponentType& type = *component._type;
  WorldState& state = State();
  const int order = type.executionOrder();
  if (auto call = type.plain(Callback::PhysicsStep))
    component._phaseTickets[0] = state.physicsStep.Add(component, call, order, component._serial);
  if (auto call = type.plain(Callback::Update))
    component._phaseTickets[1] = state.update.Add(component, call, order, component._serial);
  if (auto call = type.plain(Callback::AfterUpdate))
    component._phaseTickets[2] = state.afterUpdate.Add(component, call, order, component._serial);
}

void Lifecycle::RemoveFromPhases(Component& component) {
  // Tickets are handed out only after _started is set, so an unstarted component has none to
  // return.
  if (!component._started) return;
  WorldState& state = State();
  PhaseList* lists[] = {&state.physicsStep, &state.update, &state.afterUpdate};
  for (std::size_t i = 0; i < 3; ++i) {
    if (component._phaseTickets[i].valid()) {
      lists[i]->Remove(component._phaseTickets[i]);
      // Clearing the ticket makes a second removal do nothing, which happens when Mark has already
      // taken the component out and Disable follows.
      component._phaseTickets[i] = {};
    }
  }
}

void Lifecycle::Disable(Component& component) {
  if (!component._live) return;
  // Cleared before OnDisable runs, so a callback that disables the component again returns at the
  // first line and OnDisable is not repeated.
  component._live = false;
  RemoveFromPhases(component);
  Call(component, Callback::OnDisable);
}

void Lifecycle::StopRoutinesOf(Component& component) {
  // The type check is what makes the static_cast below valid; components that are not behaviours
  // have no routines to stop.
  if (!component._type->isBehaviour()) return;
  auto& behaviour = static_cast<Behaviour&>(component);
  if (behaviour._routineCount > 0) State().routines.StopAll(behaviour);
}

// Updates the flags of the whole subtree before any callback runs, so callbacks see the final
// state. A child whose own flag is false passes false down, even to a grandchild whose own flag is
// true.
void Lifecycle::RefreshActiveInHierarchy(SceneObject& object, bool parentActive) {
  object._activeInHierarchy = parentActive && object._activeSelf;
  object._transform->_children.ForEach([&](SceneObject& child) {
    RefreshActiveInHierarchy(child, object._activeInHierarchy);
    return true;
  });
}

void Lifecycle::WakeAndEnable(SceneObject& root) {
  DispatchScope scope;
  std::vector<SceneObject*> objects;
  // Objects that are inactive by their own flag are left out, together with what lies below them.
  // The list is a snapshot, because callbacks may reshape the hierarchy during the walk.
  Collect(root, false, objects);
  std::vector<Component*> components;
  for (SceneObject* object : objects) {
    // An earlier callback in this walk may have destroyed or deactivated the object since it was
    // collected.
    if (object->_destroying || !object->_activeInHierarchy) continue;
    components.clear();
    // Copied because an Awake or OnEnable that adds or destroys components changes the object's
    // own list. The pointers stay readable while the scope is open.
    for (const auto& component : object->_components) components.push_back(component.get());
    for (Component* component : components) {
      if (component->_owner == object && !component->_destroying)
        WakeAndEnableComponent(*component);
    }
  }
}

void Lifecycle::DisableSubtree(SceneObject& root) {
  DispatchScope scope;
  std::vector<SceneObject*> objects;
  // Inactive objects must be included, as the flags of this subtree were already switched off
  // before the call.
  Collect(root, true, objects);
  std::vector<Component*> components;
  for (SceneObject* object : objects) {
    components.clear();
    for (const auto& component : object->_components) components.push_back(component.get());
    for (Component* component : components) {
      // A marked component hears nothing more; its OnDisable comes with its destruction.
      if (component->_owner == object && !component->_marked && !object->_activeInHierarchy) {
        Disable(*component);
      }
    }
  }
  // A separate pass after all the OnDisable calls, so routines started by those callbacks are
  // stopped too. An object that a callback made active again keeps its routines.
  for (SceneObject* object : objects) {
    if (object->_activeInHierarchy) continue;
    for (const auto& component : object->_components) StopRoutinesOf(*component);
  }
}

void Lifecycle::SetActive(SceneObject& object, bool active) {
  if (object._activeSelf == active) return;
  // Saved before Moved recomputes it. Switching on a child of an inactive parent gives false
  // before and false after, so no callback runs.
  const bool was = object._activeInHierarchy;
  object._activeSelf = active;
  ++State().activationVersion;
  Moved(object, was);  // activation is worked out again from the parent, as after a move
}

void Lifecycle::Moved(SceneObject& object, bool wasActiveInHierarchy) {
  const Transform* parent = object._transform->_parent;
  // An object without a parent counts as having an active one, so a root depends on its own flag
  // alone.
  RefreshActiveInHierarchy(object, parent == nullptr || parent->sceneObject()._activeInHierarchy);
  // For a marked object the flags are refreshed but nothing is woken or disabled.
  if (object._activeInHierarchy == wasActiveInHierarchy || object._marked) return;
  if (object._activeInHierarchy) {
    WakeAndEnable(object);
  } else {
    DisableSubtree(object);
  }
}

void Lifecycle::SetEnabled(Component& component, bool enabled) {
  if (component._enabled == enabled) return;
  component._enabled = enabled;
  // For a component that has not woken, storing the flag is enough: WakeAndEnableComponent reads
  // it after Awake.
  if (component._marked || !component._awoken || !component._owner->_activeInHierarchy) return;
  DispatchScope scope;
  if (enabled) {
    WakeAndEnableComponent(component);
  } else {
    // Unlike deactivating the object, disabling a component does not call StopRoutinesOf.
    Disable(component);
  }
}

// ---------------------------------------------------------------------------------------------
// Start

void Lifecycle::RunStartPoint() {
  WorldState& state = State();
  if (state.pendingStart.empty()) return;
  DispatchScope scope;
  // Components that become pending during these calls wait for the next Start point.
  std::swap(state.pendingStart, state.startBatch);
  // Walking startBatch leaves pendingStart free to grow while Start callbacks run. Refs are held
  // because a component may be destroyed between queueing and its turn.
  for (const Ref<Component>& ref : state.startBatch) {
    Component* component = ref.get();
    if (component == nullptr) continue;
    component->_startQueued = false;
    // Disabled before its Start point: queued again when next enabled.
    if (component->_marked || !component->_live || component->_started) continue;
    component->_started = true;
    Call(*component, Callback::Start);
    if (component->_live && !component->_marked) AddToPhases(*component);
  }
  state.startBatch.clear();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Lifecycle::Mark(Component& component) {
  // _live is left as it is, so Disable still has an OnDisable to deliver when the destruction is
  // carried out.
  component._marked = true;
  RemoveFromPhases(component);
}

void Lifecycle::MarkSubtree(SceneObject& object) {
  object.VisitSubtree(true, [](SceneObject& each) {
    each._marked = true;
    for (const auto& component : each._components) Mark(*component);
    return true;
  });
}

// A positive delay only records the request: the target stays unmarked and keeps its callbacks
// until it is due. Otherwise the target is silenced now and destroyed by ProcessPendingDestroys. A
// target already marked is not queued again.
void Lifecycle::MarkForDestroy(Object& target, double delaySeconds) {
  WorldState& state = State();
  if (!target.isAlive()) return;
  if (delaySeconds > 0.0) {
    state.delayedDestroy.push(
        {Ref<Object>(&target), Time::time() + delaySeconds, state.nextDelayedSerial++});
    return;
  }
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    if (object->_marked) return;
    MarkSubtree(*object);
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    if (dynamic_cast<Transform*>(component) != nullptr) {
      Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its scene object");
      return;
    }
    if (component->_marked) return;
    Mark(*component);
  } else if (!state.stored.contains(&target)) {
    Log::Error("Destroy: '" + target.name() +
               "' is neither a scene object, a component nor an asset made at run time");
    return;
  }
  state.pendingDestroy.emplace_back(&target);
}

// Tests _destroying rather than _marked, because targets from the pending queue arrive already
// marked and must still be processed. The test also ends a repeated destroy made from the target's
// own callbacks.
void Lifecycle::DestroyNow(Object& target) {
  if (!target.isAlive()) return;
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    if (object->_destroying) return;
    DestroyObject(*object);
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    if (component->_destroying) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
      Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its scene object");
      return;
    }
    DestroyComponent(*component);
  } else if (State().stored.contains(&target)) {
    DestroyStoredObject(target);
  } else {
    Log::Error("Destroy: '" + target.name() +
               "' is neither a scene object, a component nor an asset made at run time");
  }
}

void Lifecycle::DestroyStoredObject(const Object& object) {
  DispatchScope scope;
  WorldState& state = State();
  const auto found = state.stored.find(&object);
  if (found == state.stored.end()) return;
  // Ownership is taken out before the erase; erasing the entry with its pointer still inside would
  // free the object at once instead of through the graveyard.
  std::unique_ptr<Object> owned = std::move(found->second);
  state.stored.erase(found);
  ObjectLifetime::Orphan(*owned);
  state.graveyard.push_back(std::move(owned));
}

void Lifecycle::DestroyStored() {
  WorldState& state = State();
  DispatchScope scope;
  // An asset's destructor may destroy the assets it made, so take them out one batch at a time.
  while (!state.stored.empty()) {
    std::unordered_map<const Object*, std::unique_ptr<Object>> batch;
    batch.swap(state.stored);
    for (auto& [key, object] : batch) {
      // The objects stop being alive here, but their destructors wait for the outermost scope to
      // close.
      ObjectLifetime::Orphan(*object);
      state.graveyard.push_back(std::move(object));
    }
  }
}

// Each stage finishes for the whole subtree before the next begins: mark, OnDisable, stop
// routines, OnDestroy, orphan. An OnDestroy can therefore still reach other objects of the
// subtree, none of which has been orphaned by this call yet.
void Lifecycle::DestroyObject(SceneObject& root) {
  DispatchScope scope;
  MarkSubtree(root);
  std::vector<SceneObject*> objects;
  Collect(root, true, objects);
  for (SceneObject* object : objects) {
    // Set on the whole subtree before any callback, so a callback that calls DestroyNow on part of
    // it returns without doing anything.
    object->_destroying = true;
    for (const auto& component : object->_components) component->_destroying = true;
  }

  std::vector<Component*> components;
  auto snapshot = [&components](SceneObject& object) {
    components.clear();
    for (const auto& component : object._components) components.push_back(component.get());
  };
  for (SceneObject* object : objects) {
    snapshot(*object);
    for (Component* component : components) Disable(*component);
  }
  for (SceneObject* object : objects) {
    for (const auto& component : object->_components) StopRoutinesOf(*component);
  }
  for (SceneObject* object : objects) {
    snapshot(*object);
    for (Component* component : components) {
      // A component that never woke, such as one on an object that was never active, gets no
      // OnDestroy.
      if (component->_awoken) Call(*component, Callback::OnDestroy);
    }
  }

  // What the callbacks added to the subtree goes with it.
  objects.clear();
  Collect(root, true, objects);
  for (SceneObject* object : objects) {
    for (const auto& component : object->_components) {
      if (component->_live) {  // cannot happen through the rules; never call anything late
        component->_live = false;
        RemoveFromPhases(*component);
      }
      ObjectLifetime::Orphan(*component);
    }
    ObjectLifetime::Orphan(*object);
  }
  // Detaching the root hands over its children as well, so one graveyard entry holds the whole
  // tree.
  State().graveyard.push_back(Detach(root));
}

void Lifecycle::DestroyComponent(Component& component) {
  DispatchScope scope;
  // Marking takes the component out of its phases but leaves _live set, so the Disable below still
  // sends OnDisable.
  Mark(component);
  component._destroying = true;
  Disable(component);
  StopRoutinesOf(component);
  if (component._awoken) Call(component, Callback::OnDestroy);
  ObjectLifetime::Orphan(component);
  auto& list = component._owner->_components;
  // Read after the callbacks, since they may have destroyed a component earlier in the list and
  // shifted this one.
  const std::size_t at = component._indexInObject;
  if (at >= list.size() || list[at].get() != &component) return;
  State().graveyard.push_back(std::move(list[at]));
  // Erases the slot emptied by the move. Removing index 1 of four components brings those at 2 and
  // 3 down to 1 and 2, and the loop below corrects their stored indices.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  // The components after it move up one place; an object has a handful.
  for (std::size_t i = at; i < list.size(); ++i) {
    list[i]->_indexInObject = static_cast<std::uint32_t>(i);
  }
}

void Lifecycle::ProcessPendingDestroys() {
  WorldState& state = State();
  if (!state.delayedDestroy.empty()) {
    const double now = Time::time() + kTimeEpsilon;
    // Those due now are marked in the order Destroy was called; marking adds no delayed entries.
    std::vector<DelayedDestroy>& due = state.dueBatch;
    while (!state.delayedDestroy.empty() && state.delayedDestroy.top().due <= now) {
      due.push_back(state.delayedDestroy.top());
      state.delayedDestroy.pop();
    }
    // The heap yields entries by due time, not by call. If a is destroyed with delay 2 and then b
    // with delay 1, a frame that jumps to time 3 pops b first; sorting by serial restores a, b.
    std::sort(due.begin(), due.end(),
              [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.serial < b.serial; });
    for (const DelayedDestroy& entry : due) {
      if (Object* object = entry.target.get()) MarkForDestroy(*object, 0.0);
    }
    due.clear();
  }
  if (state.pendingDestroy.empty()) return;
  DispatchScope scope;
  // Repeats until the queue is empty, so whatever the destruction callbacks queue is destroyed in
  // this same call.
  while (!state.pendingDestroy.empty()) {
    std::swap(state.pendingDestroy, state.destroyBatch);
    for (const Ref<Object>& target : state.destroyBatch) {
      if (Object* object = target.get()) DestroyNow(*object);
    }
    state.destroyBatch.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Application callbacks

void Lifecycle::VisitWorld(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) {
  WorldState& state = State();
  std::vector<Scene*> order;
  // Scene pointers are copied so that a visitor adding a scene does not disturb the walk. The
  // persistent scene comes last and must exist; template storage is not visited.
  for (const auto& scene : state.scenes) order.push_back(scene.get());
  order.push_back(state.persistent.get());
  bool going = true;
  for (Scene* scene : order) {
    scene->_roots.ForEach([&](SceneObject& root) {
      root.VisitSubtree(includeInactive, [&](SceneObject& object) {
        // One flag ends all three levels: it stops the subtree walk, then the walk over the roots,
        // and then the loop over scenes.
        going = visit(object);
        return going;
      });
      return going;
    });
    if (!going) return;
  }
}

void Lifecycle::SendAppCallback(Callback callback, bool value) {
  // Receivers are chosen before the first call, so a component that becomes live during the
  // callbacks is not told. One that an earlier receiver disables or destroys is skipped below.
  std::vector<Ref<Component>> targets;
  VisitWorld(false, [&](SceneObject& object) {
    for (const auto& component : object._components) {
      if (component->_live && component->_type->Has(callback))
        targets.emplace_back(component.get());
    }
    return true;
  });
  DispatchScope scope;
  for (const Ref<Component>& ref : targets) {
    Component* component = ref.get();
    if (component == nullptr || !component->_live || component->_marked) continue;
    try {
      component->_type->withBool(callback)(*component, value);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::unique_ptr<Scene> Lifecycle::NewDetachedScene(WorldState& state, std::string name) {
  // Takes its handle from the same counter as the listed scenes, so the two kinds do not share
  // numbers. The caller owns the result.
  return std::unique_ptr<Scene>(new Scene(std::move(name), state.nextSceneHandle++, false));
}

Scene& Lifecycle::NewScene(WorldState& state, std::string name, bool persistent) {
  auto scene =
      std::unique_ptr<Scene>(new Scene(std::move(name), state.nextSceneHandle++, persistent));
  Scene& made = *scene;
  if (persistent) {
    state.persistent = std::move(scene);
  } else {
    state.scenes.push_back(std::move(scene));
  }
  return made;
}

void Lifecycle::DestroySceneObjects(Scene& scene) {
  // Callbacks may make new objects in the scene; they go too. A scene that keeps refilling
  // itself is cut off rather than looping for ever.
  for (int pass = 0; pass < 64 && !scene._roots.empty(); ++pass) {
    // Refs are needed because the callbacks of one root may destroy another before its turn.
    std::vector<Ref<SceneObject>> roots;
    scene._roots.ForEach([&roots](SceneObject& root) {
      roots.emplace_back(&root);
      return true;
    });
    for (const Ref<SceneObject>& root : roots) {
      if (SceneObject* object = root.get()) DestroyNow(*object);
    }
  }
  if (!scene._roots.empty()) {
    Log::Error("Scene '" + scene._name + "' kept making objects while it was unloaded");
    DispatchScope scope;
    // What remains after 64 passes is orphaned directly, without OnDisable or OnDestroy, so no
    // callback can refill the scene again.
    for (auto& root : scene._roots.TakeAll()) {
      root->VisitSubtree(true, [](SceneObject& object) {
        for (const auto& component : object._components) ObjectLifetime::Orphan(*component);
        ObjectLifetime::Orphan(object);
        return true;
      });
      State().graveyard.push_back(std::move(root));
    }
  }
}

// Runs the destruction callbacks while scenes and phase lists still exist, and only then clears
// them. nextSceneHandle is not rewound, so a handle from before the reset does not match a new
// scene. Stored assets are left alone.
void Lifecycle::Reset() {
  WorldState& state = State();
  {
    DispatchScope scope;
    std::vector<Scene*> order;
    for (const auto& scene : state.scenes) order.push_back(scene.get());
    if (state.persistent) order.push_back(state.persistent.get());
    if (state.templates) order.push_back(state.templates.get());
    for (Scene* scene : order) DestroySceneObjects(*scene);
    // Dropped after the scenes are emptied, because the callbacks just run may have queued more
    // work.
    state.pendingDestroy.clear();
    state.delayedDestroy = {};
    state.pendingStart.clear();
  }
  state.routines.Clear();
  state.physicsStep.Clear();
  state.update.Clear();
  state.afterUpdate.Clear();
  state.scenes.clear();
  state.unloaded.clear();
  state.persistent.reset();
  state.templates.reset();
  state.templateRoot.reset();
  state.nextAwakeSerial = 1;
  // Also replaces the active pointer, which referred to a scene freed above.
  AddStartingScenes(state);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

std::unique_ptr<SceneObject> Lifecycle::Detach(SceneObject& object) {
  // The sibling list must be found while _parent is still set. The caller receives ownership, and
  // the object's active flags and scene pointer are left as they were.
  std::unique_ptr<SceneObject> owned = object._transform->Siblings().Remove(object);
  object._transform->_parent = nullptr;
  object._transform->MarkWorldChanged();
  return owned;
}

// Rewrites only the scene pointers, inactive objects included; ownership by a root list or a
// parent does not change.
void Lifecycle::SetSceneOfSubtree(SceneObject& object, Scene& scene) {
  object.VisitSubtree(true, [&scene](SceneObject& each) {
    each._scene = &scene;
    return true;
  });
}

}  // namespace engine::detail
