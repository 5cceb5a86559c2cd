/*
 * Builds and tears down one engine's block pool, clocks, world and installed modules, and keeps
 * the pointer to the single current engine. Constructing a context does not make it current; that
 * is MakeCurrent's job, which refuses a second engine.
 */
#include "engine/core/engine_context.h"

#include <atomic>

#include "block_pool.h"
#include "clock_state.h"
#include "lifecycle.h"

namespace engine {

namespace detail {

std::size_t NextContextSlotId() {
  // Only uniqueness matters here, so relaxed ordering is enough.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

EngineContext::EngineContext()
    : _blocks(detail::BlockPool::Make()),
      _clocks(std::make_unique<detail::ClockState>()),
      _world(std::make_unique<detail::WorldState>()) {
  detail::AddStartingScenes(*_world);
}

EngineContext::~EngineContext() {
  // Slots go while this engine is still current, so module destructors can still reach it.
  DestroySlots();
  StopBeingCurrent();
}

void EngineContext::ThrowNoEngine() { throw std::logic_error("no engine exists"); }

void EngineContext::DestroySlots() noexcept {
  // Last installed goes first, so a module may use earlier ones while it is destroyed.
  while (!_slotOrder.empty()) {
    const std::size_t id = _slotOrder.back();
    _slotOrder.pop_back();
    // Moved out first: a module's destructor may still look its own slot up and must not find it
    // half destroyed.
    std::unique_ptr<SlotBase> slot = std::move(_slots[id]);
    slot.reset();
  }
}

void EngineContext::MakeCurrent() {
  if (_current != nullptr && _current != this) throw std::logic_error("an engine already exists");
  _current = this;
}

void EngineContext::StopBeingCurrent() noexcept {
  if (_current == this) _current = nullptr;
}

void EngineContext::ThrowNotInstalled(const std::string& type) {
  throw std::logic_error(type + " is not installed in this engine");
}

void EngineContext::ThrowTaken(const std::string& type) {
  throw std::logic_error(type + " is installed in this engine already");
}

}  // namespace engine
