#pragma once

// The state of one engine. Each engine::Engine owns one context, and while it exists its context
// is the current one: the static facades game code calls (World, Time, Tweens and the framework's
// singletons) forward to it, so a new engine starts from nothing and tests need no resets.
//
// The core keeps its own state here directly (the object table, the world, the clocks, the memory
// components live in). Modules above it keep theirs in typed slots, made by the module's Install
// and destroyed, in the reverse order of their making, when the engine shuts down. Main thread
// only.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/core/type_name.h"

namespace engine {

class Engine;

namespace detail {

struct WorldState;
struct ClockState;
class BlockPool;

std::size_t NextContextSlotId();

// A small dense number per slot type, given out as the program starts (a variable, not a
// function-local static, so reading it needs no guard: the lookup stays a few loads).
template <class T>
inline const std::size_t kContextSlotId = NextContextSlotId();

template <class T>
std::size_t ContextSlotId() noexcept {
  return kContextSlotId<T>;
}

}  // namespace detail

class EngineContext {
 public:
  EngineContext();
  // Destroys the module slots (newest first), then the world, then the object table.
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The context of the engine that exists now, or nullptr.
  static EngineContext* Current() noexcept { return _current; }
  // The same; std::logic_error "no engine exists" when there is none. Inline: every facade call
  // starts here.
  static EngineContext& Required() {
    if (_current == nullptr) [[unlikely]]
      ThrowNoEngine();
    return *_current;
  }

  // Makes a module's state. std::logic_error when the slot is taken already.
  template <class T, class... Args>
  T& Emplace(Args&&... args);
  // The module's state, or nullptr when the module was not installed in this engine.
  template <class T>
  T* Find() const noexcept;
  // The module's state; std::logic_error "<T> is not installed in this engine" without it.
  template <class T>
  T& Get() const;
  // Destroys every module slot, newest first (engine shutdown).
  void DestroySlots() noexcept;

  detail::ObjectTable& objects() noexcept { return _objects; }
  const detail::ObjectTable& objects() const noexcept { return _objects; }
  detail::WorldState& world() noexcept { return *_world; }
  detail::ClockState& clocks() noexcept { return *_clocks; }
  // The memory of this engine's components.
  detail::BlockPool& blocks() noexcept { return *_blocks; }

 private:
  friend class Engine;

  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct Slot final : SlotBase {
    template <class... Args>
    explicit Slot(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };

  void MakeCurrent();
  void StopBeingCurrent() noexcept;
  [[noreturn]] static void ThrowNoEngine();
  [[noreturn]] static void ThrowNotInstalled(const std::string& type);
  [[noreturn]] static void ThrowTaken(const std::string& type);

  static inline EngineContext* _current = nullptr;
  Engine* _owner = nullptr;

  // Shared with the blocks still out, so components that outlive the engine can still go.
  std::shared_ptr<detail::BlockPool> _blocks;
  // Destroyed after the world and the modules: whatever they hold may be an object.
  detail::ObjectTable _objects;
  std::unique_ptr<detail::ClockState> _clocks;
  std::unique_ptr<detail::WorldState> _world;
  std::vector<std::unique_ptr<SlotBase>> _slots;  // by slot id
  std::vector<std::size_t> _slotOrder;            // ids in the order they were made
};

template <class T, class... Args>
T& EngineContext::Emplace(Args&&... args) {
  static_assert(!std::is_reference_v<T>);
  const std::size_t id = detail::ContextSlotId<T>();
  if (id >= _slots.size()) _slots.resize(id + 1);
  if (_slots[id]) ThrowTaken(TypeNameOf<T>());
  auto slot = std::make_unique<Slot<T>>(std::forward<Args>(args)...);
  T& made = slot->value;
  _slots[id] = std::move(slot);
  _slotOrder.push_back(id);
  return made;
}

template <class T>
T* EngineContext::Find() const noexcept {
  const std::size_t id = detail::ContextSlotId<T>();
  if (id >= _slots.size()) [[unlikely]]
    return nullptr;
  SlotBase* slot = _slots[id].get();
  return slot != nullptr ? &static_cast<Slot<T>*>(slot)->value : nullptr;
}

template <class T>
T& EngineContext::Get() const {
  if (T* found = Find<T>()) return *found;
  ThrowNotInstalled(TypeNameOf<T>());
}

}  // namespace engine
