/*
 * Gives components their memory and routes their questions to the object that owns them. Small
 * components take blocks from the current engine's pool, and larger or over-aligned ones from the
 * global allocator. Name, tag, siblings and the searches up and down the hierarchy go through
 * `_owner`, while enabling and routines are handed to the engine's lifecycle and routine state.
 */
#include "engine/core/component.h"

#include "block_pool.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine {

// Owner and type are not copied; Lifecycle::CopyTree sets them once the clone has a place on its
// new object.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

void* Component::operator new(std::size_t size) {
  if (size > detail::BlockPool::kLargestBlock) return ::operator new(size);
  // A component of up to 1024 bytes therefore needs a current engine to be created.
  return EngineContext::Required().blocks().Allocate(size);
}

// Over-aligned types are rare; they take the global allocator's aligned blocks.
void* Component::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}

// Must choose by the same size limit as operator new, or a block would go back to the wrong
// allocator. The pool is found from the block itself, so this works without a current engine.
void Component::operator delete(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > detail::BlockPool::kLargestBlock) {
    ::operator delete(block);
  } else {
    detail::BlockPool::Free(block, size);
  }
}

void Component::operator delete(void* block, std::size_t /*size*/,
                                std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}

Transform& Component::transform() const { return _owner->transform(); }

// Once attached, a component shares its object's name; its own is used only while it has no owner.
const std::string& Component::name() const {
  return _owner != nullptr ? _owner->name() : Object::name();
}

void Component::SetName(std::string name) {
  if (_owner != nullptr) {
    _owner->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

const std::string& Component::tag() const { return _owner->tag(); }

std::span<const std::unique_ptr<Component>> Component::siblings() const {
  return _owner->components();
}

void Component::VisitComponentsInChildren(bool includeInactive,
                                          FunctionRef<bool(Component&)> visit) const {
  _owner->VisitSubtree(includeInactive, [&visit](SceneObject& object) {
    for (const auto& component : object.components()) {
      // False from `visit` ends the whole subtree walk, not just this object's components.
      if (!visit(*component)) return false;
    }
    return true;
  });
}

void Component::VisitComponentsInParents(bool includeInactive,
                                         FunctionRef<bool(Component&)> visit) const {
  // Starts at the component's own object and goes up to the root. An inactive object is skipped
  // when `includeInactive` is false, but the walk still continues to its parent.
  for (const SceneObject* object = _owner; object != nullptr;) {
    if (includeInactive || object->activeInHierarchy()) {
      for (const auto& component : object->components()) {
        if (!visit(*component)) return;
      }
    }
    const Transform* parent = object->transform().parent();
    object = parent != nullptr ? &parent->sceneObject() : nullptr;
  }
}

bool Component::HasTag(std::string_view tag) const { return _owner->HasTag(tag); }

void Component::SetEnabledFlag(bool enabled) { detail::Lifecycle::SetEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled() && sceneObject().activeInHierarchy();
}

// The alive and marked checks come first, so a component on its way out gets nothing. A behaviour
// must also be enabled; other components need only an active object.
bool ReceivesMessages(const Component& component) {
  if (!component.isAlive() || component.isMarkedForDestroy()) return false;
  // The engine's own type says whether it is a behaviour: no cast on this per-message path.
  if (component.componentType().isBehaviour()) {
    return static_cast<const Behaviour&>(component).isActiveAndEnabled();
  }
  return component.sceneObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Release hands the coroutine frame to this function, so a refused routine has to be destroyed
  // here or its frame would leak.
  Routine::Handle top = routine.Release();
  if (!top) return {};
  if (isMarkedForDestroy() || !isAlive() || !sceneObject().activeInHierarchy()) {
    top.destroy();
    Log::Error("Routine couldn't be started because the scene object '" + name() + "' is inactive");
    return {};
  }
  const auto started = detail::State().routines.Start(*this, top);
  return RoutineHandle(started.slot, started.serial);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  // Serial 0 is a handle that refers to no routine, so stopping it does nothing.
  if (handle._serial == 0) return;
  detail::State().routines.Stop(handle._slot, handle._serial, *this);
}

void Behaviour::StopAllRoutines() {
  // With no routines counted, the engine's state is not touched at all.
  if (_routineCount > 0) detail::State().routines.StopAll(*this);
}

bool RoutineHandle::isRunning() const {
  return _serial != 0 && detail::State().routines.IsRunning(_slot, _serial);
}

}  // namespace engine
