#include "block_pool.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/runtime/poisoned_memory.h"

namespace engine::detail {

std::shared_ptr<BlockPool> BlockPool::Make() { return std::shared_ptr<BlockPool>(new BlockPool()); }

BlockPool::~BlockPool() = default;

void BlockPool::ChunkDeleter::operator()(std::byte* chunk) const noexcept {
  UnpoisonMemory(chunk, kChunkSize);
  std::free(chunk);
}

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size);
  const std::size_t blockSize = (index + 1) * kGrain;
  SizeClass& sizeClass = _classes[index];
  void* block = nullptr;
  if (sizeClass.free != nullptr) {
    FreeBlock* reused = sizeClass.free;
    UnpoisonMemory(reused, blockSize);
    sizeClass.free = reused->next;
    block = reused;
  } else {
    if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockSize) {
      auto* chunk = static_cast<std::byte*>(std::aligned_alloc(kChunkSize, kChunkSize));
      if (chunk == nullptr) throw std::bad_alloc();
      _chunks.emplace_back(chunk);
      ::new (chunk) ChunkHeader{this};
      sizeClass.next = chunk + kGrain;  // the header's place keeps the blocks 16-byte aligned
      sizeClass.end = chunk + kChunkSize;
    }
    block = sizeClass.next;
    sizeClass.next += blockSize;
  }
  if (_liveBlocks++ == 0) _keepAlive = shared_from_this();
  return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  const auto chunk = reinterpret_cast<std::uintptr_t>(block) & ~(kChunkSize - 1);
  reinterpret_cast<const ChunkHeader*>(chunk)->pool->Release(block, size);
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
  const std::size_t index = ClassOf(size);
  SizeClass& sizeClass = _classes[index];
  sizeClass.free = ::new (block) FreeBlock{sizeClass.free};
  // Poisoned while free: a component used after its destruction is caught until the block is
  // handed out again.
  PoisonMemory(block, (index + 1) * kGrain);
  if (--_liveBlocks == 0) {
    // May be the last owner (the engine has gone): the pool ends with this scope.
    const std::shared_ptr<BlockPool> last = std::move(_keepAlive);
  }
}

}  // namespace engine::detail
