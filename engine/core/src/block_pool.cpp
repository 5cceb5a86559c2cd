#include "block_pool.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_DETAIL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_DETAIL_ASAN 1
#endif
#endif

#if defined(ENGINE_DETAIL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {
namespace {

// Free blocks are poisoned for the address sanitizer, and never handed out again, so a
// component used after its destruction is still caught there.
#if defined(ENGINE_DETAIL_ASAN)
constexpr bool kReuseBlocks = false;
void Poison(void* at, std::size_t size) { ASAN_POISON_MEMORY_REGION(at, size); }
void Unpoison(void* at, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(at, size); }
#else
constexpr bool kReuseBlocks = true;
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

}  // namespace

std::shared_ptr<BlockPool> BlockPool::Make() { return std::shared_ptr<BlockPool>(new BlockPool()); }

BlockPool::~BlockPool() = default;

void BlockPool::ChunkDeleter::operator()(std::byte* chunk) const noexcept {
  Unpoison(chunk, kChunkSize);
  std::free(chunk);
}

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size);
  const std::size_t blockSize = (index + 1) * kGrain;
  SizeClass& sizeClass = _classes[index];
  void* block = nullptr;
  if (sizeClass.free != nullptr) {
    FreeBlock* reused = sizeClass.free;
    Unpoison(reused, blockSize);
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
  if (kReuseBlocks) {
    SizeClass& sizeClass = _classes[index];
    sizeClass.free = ::new (block) FreeBlock{sizeClass.free};
  }
  Poison(block, (index + 1) * kGrain);
  if (--_liveBlocks == 0) {
    // May be the last owner (the engine has gone): the pool ends with this scope.
    const std::shared_ptr<BlockPool> last = std::move(_keepAlive);
  }
}

}  // namespace engine::detail
