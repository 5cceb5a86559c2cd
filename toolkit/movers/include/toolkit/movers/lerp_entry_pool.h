#pragma once

// Storage of one mover service's entries: slots of one cache line each, handed out in order from
// chunks of growing size. Entries registered one after another sit next to each other, so a pass
// reads them as a stream instead of chasing allocations scattered over the heap. A freed slot is
// reused by the next entry.
//
// What a pass never reads (each entry's cold part and its shared count) comes from the pool's
// own memory too, so a registration does not scatter small blocks between its callers' objects.
// Joints may outlive their service, so every entry keeps the pool alive until it is freed.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>
#include <vector>

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

class LerpEntryPool {
 public:
  static constexpr std::size_t kSlotAlignment = 64;
  static constexpr std::size_t kSlotSize = kSlotAlignment;

  LerpEntryPool() = default;
  LerpEntryPool(const LerpEntryPool&) = delete;
  LerpEntryPool& operator=(const LerpEntryPool&) = delete;

  // An entry in a slot of `pool`, freed back to it when its last owner lets go.
  template <class Entry, class... Args>
  static std::shared_ptr<Entry> Make(const std::shared_ptr<LerpEntryPool>& pool, Args&&... args) {
    static_assert(sizeof(Entry) <= kSlotSize && alignof(Entry) <= kSlotAlignment,
                  "an entry must fit one slot");
    void* slot = pool->Allocate();
    Entry* entry = nullptr;
    try {
      entry = ::new (slot) Entry(std::forward<Args>(args)..., &pool->_coldMemory);
    } catch (...) {
      pool->Free(slot);
      throw;
    }
    return std::shared_ptr<Entry>(entry, Release<Entry>{pool}, ColdAllocator<Entry>{pool});
  }

  // Slots holding an entry.
  std::size_t slotsInUse() const { return _inUse; }

 private:
  struct alignas(kSlotAlignment) Slot {
    std::byte bytes[kSlotSize];
  };

  // Hands out the pool's cold memory; a copy of it frees a shared count after the count's own
  // members (the release below among them) are gone, so it keeps the pool alive until then.
  template <class T>
  struct ColdAllocator {
    using value_type = T;
    std::shared_ptr<LerpEntryPool> pool;

    explicit ColdAllocator(std::shared_ptr<LerpEntryPool> owner) : pool(std::move(owner)) {}
    template <class U>
    ColdAllocator(const ColdAllocator<U>& other) : pool(other.pool) {}
    T* allocate(std::size_t n) {
      return static_cast<T*>(pool->_coldMemory.allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) {
      pool->_coldMemory.deallocate(p, n * sizeof(T), alignof(T));
    }
    template <class U>
    bool operator==(const ColdAllocator<U>& other) const {
      return pool == other.pool;
    }
  };

  template <class Entry>
  struct Release {
    std::shared_ptr<LerpEntryPool> pool;
    void operator()(Entry* entry) const {
      entry->~Entry();
      pool->Free(entry);
    }
  };

  // A freed slot holds the link to the next free one, so freeing never allocates.
  struct FreeSlot {
    FreeSlot* next;
  };

  void* Allocate();
  void Free(void* slot) noexcept;

  std::vector<std::unique_ptr<Slot[]>> _chunks;
  std::size_t _chunkSize = 0;  // slots in the newest chunk
  std::size_t _chunkUsed = 0;  // of those, handed out at least once
  FreeSlot* _free = nullptr;
  std::size_t _inUse = 0;
  std::pmr::unsynchronized_pool_resource _coldMemory;
};

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
