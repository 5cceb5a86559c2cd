#include "engine/tween/tween_pool.h"

#include <algorithm>

#include "engine/runtime/poisoned_memory.h"

namespace engine {
namespace {

// A chunk holds at least this many bytes, or one slot of its class if that is more.
constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

void* TweenPool::Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargestSlot) {
    // Counted too: the pool must outlive every block it handed out, large ones included.
    void* large = ::operator new (bytes, std::align_val_t{kSlotAlignment});
    ++_live;
    return large;
  }
  SizeClass& sizeClass = _classes[ClassOf(bytes)];
  void* slot = sizeClass.free;
  if (slot != nullptr) {
    UnpoisonMemory(slot, (ClassOf(bytes) + 1) * kSlotAlignment);
    sizeClass.free = sizeClass.free->next;
  } else {
    const std::size_t slotBytes = (ClassOf(bytes) + 1) * kSlotAlignment;
    if (sizeClass.next == sizeClass.end) NewChunk(sizeClass, slotBytes);
    slot = sizeClass.next;
    sizeClass.next += slotBytes;
  }
  ++_live;
  return slot;
}

void TweenPool::NewChunk(SizeClass& sizeClass, std::size_t slotBytes) {
  const std::size_t slots = std::max<std::size_t>(1, kChunkBytes / slotBytes);
  const std::size_t chunkBytes = slots * slotBytes;
  if (_chunks.size() == _chunks.capacity()) {
    _chunks.reserve(std::max<std::size_t>(16, _chunks.capacity() * 2));  // before the chunk
  }
  _chunks.emplace_back(
      static_cast<std::byte*>(::operator new (chunkBytes, std::align_val_t{kSlotAlignment})));
  sizeClass.next = _chunks.back().get();
  sizeClass.end = sizeClass.next + chunkBytes;
}

void TweenPool::Deallocate(void* memory, std::size_t bytes) noexcept {
  if (memory == nullptr) return;
  if (bytes == 0) bytes = 1;
  if (bytes > kLargestSlot) {
    ::operator delete (memory, std::align_val_t{kSlotAlignment});
  } else {
    // The newest free slot is handed out first: it is the likeliest to be in the cache. It is
    // poisoned until then, so a tween used after its end is caught.
    SizeClass& sizeClass = _classes[ClassOf(bytes)];
    auto* slot = static_cast<FreeSlot*>(memory);
    slot->next = sizeClass.free;
    sizeClass.free = slot;
    PoisonMemory(slot, (ClassOf(bytes) + 1) * kSlotAlignment);
  }
  --_live;
  if (_released && _live == 0) delete this;
}

void TweenPool::Release::operator()(TweenPool* pool) const noexcept {
  if (pool == nullptr) return;
  pool->_released = true;
  if (pool->_live == 0) delete pool;
}

}  // namespace engine
