#include "engine/core/engine_context.h"

#include <atomic>

#include "clock_state.h"
#include "lifecycle.h"

namespace engine {

namespace detail {

std::size_t NextContextSlotId() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

EngineContext::EngineContext()
    : clocks_(std::make_unique<detail::ClockState>()),
      world_(std::make_unique<detail::WorldState>()) {
  detail::AddStartingScenes(*world_);
}

EngineContext::~EngineContext() {
  DestroySlots();
  StopBeingCurrent();
}

EngineContext& EngineContext::Required() {
  if (current_ == nullptr) throw std::logic_error("no engine exists");
  return *current_;
}

void EngineContext::DestroySlots() noexcept {
  while (!slotOrder_.empty()) {
    const std::size_t id = slotOrder_.back();
    slotOrder_.pop_back();
    // Moved out first: a module's destructor may still look its own slot up and must not find it
    // half destroyed.
    std::unique_ptr<SlotBase> slot = std::move(slots_[id]);
    slot.reset();
  }
}

void EngineContext::MakeCurrent() {
  if (current_ != nullptr && current_ != this) throw std::logic_error("an engine already exists");
  current_ = this;
}

void EngineContext::StopBeingCurrent() noexcept {
  if (current_ == this) current_ = nullptr;
}

void EngineContext::ThrowNotInstalled(const std::string& type) {
  throw std::logic_error(type + " is not installed in this engine");
}

void EngineContext::ThrowTaken(const std::string& type) {
  throw std::logic_error(type + " is installed in this engine already");
}

}  // namespace engine
