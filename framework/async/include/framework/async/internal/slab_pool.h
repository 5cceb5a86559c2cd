#pragma once

// The memory of the promise runtime: frames of asynchronous methods, promise states and their
// rarely used parts come from size classes of 16 bytes up to kLargestClass, each carved out of
// 16 KiB slabs, so the blocks of live flows sit close together and a freed block is used again by
// the next one of its size. Larger blocks go to the heap. Blocks are poisoned for
// AddressSanitizer while they are free.
//
// A pool belongs to one engine's runtime, but blocks may outlive it (a promise handle kept in a
// field past shutdown): when its runtime goes, the pool is orphaned and frees itself with its last
// block. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/poisoned_memory.h"

namespace Zarn::Core::Asyncs::Internal {

class FrameRegistry;

class SlabPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargestClass = 2048;
  static constexpr std::size_t kSlabSize = std::size_t{16} * 1024;

  // The runtime hands the pool out; blocks find their way back through their owner.
  static SlabPool* Create(FrameRegistry* registry);
  // The runtime is going: the pool forgets it and frees itself once no block is left.
  void Orphan() noexcept;

  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  // The runtime of this pool; null once it has gone.
  FrameRegistry* registry() const noexcept { return _registry; }

  void* Allocate(std::size_t size) {
    if (size <= kLargestClass) {
      SizeClass& sizeClass = _classes[ClassOf(size)];
      if (FreeBlock* block = sizeClass.free) {
        engine::UnpoisonMemory(block, BlockSize(size));
        sizeClass.free = block->next;
        ++_liveBlocks;
        return block;
      }
      if (sizeClass.bump != sizeClass.end) {
        void* block = sizeClass.bump;
        sizeClass.bump += BlockSize(size);
        engine::UnpoisonMemory(block, BlockSize(size));
        ++_liveBlocks;
        return block;
      }
    }
    return AllocateSlow(size);
  }
  // `size` is what was asked of Allocate.
  void Free(void* block, std::size_t size) noexcept {
    if (size <= kLargestClass) {
      SizeClass& sizeClass = _classes[ClassOf(size)];
      auto* freed = static_cast<FreeBlock*>(block);
      freed->next = sizeClass.free;
      sizeClass.free = freed;
      engine::PoisonMemory(block, BlockSize(size));
      if (--_liveBlocks == 0 && _orphaned) delete this;
      return;
    }
    FreeLarge(block);
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  // Blocks given back are used again first, the most recent first; then the rest of the newest
  // slab, in address order, so flows made together sit together.
  struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
  };

  explicit SlabPool(FrameRegistry* registry) : _registry(registry) {}
  ~SlabPool();

  static constexpr std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
  }
  static constexpr std::size_t BlockSize(std::size_t size) {
    return (ClassOf(size) + 1) * kGranule;
  }

  void* AllocateSlow(std::size_t size);
  void FreeLarge(void* block) noexcept;

  FrameRegistry* _registry;
  std::array<SizeClass, kLargestClass / kGranule> _classes{};
  std::vector<void*> _slabs;  // every slab, for the pool's end
  std::size_t _liveBlocks = 0;
  bool _orphaned = false;
};

}  // namespace Zarn::Core::Asyncs::Internal
