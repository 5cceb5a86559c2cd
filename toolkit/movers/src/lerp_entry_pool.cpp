#include "toolkit/movers/lerp_entry_pool.h"

#include <algorithm>

#include "engine/runtime/poisoned_memory.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

namespace {

// A scene with a handful of movers takes 1 KiB; large sets grow in 64 KiB steps.
constexpr std::size_t kFirstChunkSlots = 16;
constexpr std::size_t kLargestChunkSlots = 1024;

}  // namespace

void* LerpEntryPool::Allocate() {
  void* slot = nullptr;
  if (_free != nullptr) {
    FreeSlot* reused = _free;
    engine::UnpoisonMemory(reused, sizeof(Slot));
    _free = reused->next;
    reused->~FreeSlot();
    slot = reused;
  } else {
    if (_chunkUsed == _chunkSize) {
      const std::size_t size =
          _chunks.empty() ? kFirstChunkSlots : std::min(2 * _chunkSize, kLargestChunkSlots);
      _chunks.push_back(std::make_unique_for_overwrite<Slot[]>(size));
      _chunkSize = size;
      _chunkUsed = 0;
    }
    slot = &_chunks.back()[_chunkUsed++];
  }
  ++_inUse;
  return slot;
}

void LerpEntryPool::Free(void* slot) noexcept {
  _free = ::new (slot) FreeSlot{_free};
  // Poisoned until it is handed out again, so an entry used after it was freed is caught.
  engine::PoisonMemory(slot, sizeof(Slot));
  --_inUse;
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
