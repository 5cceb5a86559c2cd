/*
 * Serves small blocks from fixed-size slabs, with one current slab per size class, and passes
 * larger requests straight to operator new. Slabs are released when the pool is destroyed. After
 * Orphan, the pool deletes itself once it counts no live blocks.
 */
#include "framework/async/internal/slab_pool.h"

#include <new>

namespace Zarn::Core::Asyncs::Internal {

SlabPool* SlabPool::Create(FrameRegistry* registry) { return new SlabPool(registry); }

SlabPool::~SlabPool() {
  for (void* slab : _slabs) {
    engine::UnpoisonMemory(slab, kSlabSize);
    ::operator delete(slab);
  }
}

void SlabPool::Orphan() noexcept {
  _registry = nullptr;
  _orphaned = true;
  if (_liveBlocks == 0) delete this;
}

void* SlabPool::AllocateSlow(std::size_t size) {
  if (size > kLargestClass) {
    void* block = ::operator new(size);
    ++_liveBlocks;
    return block;
  }
  // The class's slab is used up: a new one.
  void* slab = ::operator new(kSlabSize);
  try {
    // Recorded before the size class points at it, so a failed push_back leaves the class
    // unchanged.
    _slabs.push_back(slab);
  } catch (...) {
    ::operator delete(slab);
    throw;
  }
  engine::PoisonMemory(slab, kSlabSize);
  SizeClass& sizeClass = _classes[ClassOf(size)];
  const std::size_t blockSize = BlockSize(size);
  sizeClass.bump = static_cast<char*>(slab);
  // Rounds down to whole blocks: a slab of 1000 bytes with 48-byte blocks would end at 960.
  sizeClass.end = sizeClass.bump + kSlabSize / blockSize * blockSize;
  return Allocate(size);
}

void SlabPool::FreeLarge(void* block) noexcept {
  ::operator delete(block);
  if (--_liveBlocks == 0 && _orphaned) delete this;
}

}  // namespace Zarn::Core::Asyncs::Internal
