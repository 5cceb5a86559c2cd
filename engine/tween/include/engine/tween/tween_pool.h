#pragma once

// The storage tweens are made in. Each engine's tweens come from its own pool: slots of a few
// sizes, cut from large chunks and handed out again once freed, so the tweens an update walks lie
// close together in the order they were made instead of scattered between other allocations, and
// making and killing tweens all day does not churn the heap.
//
// A tween's memory goes back when the last handle on it is gone, which may be after its engine:
// the engine lets go of its pool, and the pool deletes itself once the last of its slots has come
// back. Main thread only, like the rest of the tween engine.

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class TweenPool {
 public:
  // Slots are whole cache lines, so no tween shares its first line with another.
  static constexpr std::size_t kSlotAlignment = 64;
  // Larger objects come from the heap.
  static constexpr std::size_t kLargestSlot = 1024;

  TweenPool() = default;
  TweenPool(const TweenPool&) = delete;
  TweenPool& operator=(const TweenPool&) = delete;

  void* Allocate(std::size_t bytes);
  void Deallocate(void* memory, std::size_t bytes) noexcept;

  // The owner is done with the pool; it goes now or when its last slot comes back.
  struct Release {
    void operator()(TweenPool* pool) const noexcept;
  };

  // Slots handed out and not yet back.
  std::size_t liveCount() const { return _live; }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct SizeClass {
    FreeSlot* free = nullptr;
    std::byte* next = nullptr;  // the rest of the newest chunk
    std::byte* end = nullptr;
  };
  struct ChunkDelete {
    void operator()(std::byte* chunk) const noexcept {
      ::operator delete (chunk, std::align_val_t{kSlotAlignment});
    }
  };

  ~TweenPool() = default;
  static std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kSlotAlignment - 1) / kSlotAlignment - 1;
  }
  void NewChunk(SizeClass& sizeClass, std::size_t slotBytes);

  std::array<SizeClass, kLargestSlot / kSlotAlignment> _classes{};
  std::vector<std::unique_ptr<std::byte, ChunkDelete>> _chunks;
  std::size_t _live = 0;
  bool _released = false;
};

using TweenPoolPtr = std::unique_ptr<TweenPool, TweenPool::Release>;

// Lets std::allocate_shared place a tween and its reference counts in a pool.
template <class T>
class TweenAllocator {
 public:
  using value_type = T;

  explicit TweenAllocator(TweenPool& pool) noexcept : _pool(&pool) {}
  template <class U>
  TweenAllocator(const TweenAllocator<U>& other) noexcept  // NOLINT: rebinding
      : _pool(other._pool) {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= TweenPool::kSlotAlignment);
    return static_cast<T*>(_pool->Allocate(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    _pool->Deallocate(memory, count * sizeof(T));
  }

  template <class U>
  bool operator==(const TweenAllocator<U>& other) const noexcept {
    return _pool == other._pool;
  }

 private:
  template <class U>
  friend class TweenAllocator;
  TweenPool* _pool;
};

}  // namespace engine
