#pragma once

// The memory components live in. Blocks are carved from aligned chunks, and each chunk serves
// one block size (rounded up to 16 bytes), so components of one type made one after the other
// lie side by side in a few chunks instead of between their objects and transforms: a frame's
// walk over them reads memory in order. Freed blocks are reused, newest first; chunks are kept
// until the pool goes, so memory stays at the peak the game reached.
//
// Each engine context owns one pool. A component may outlive its engine (one kept in a
// std::unique_ptr, say): the pool then stays alive until its last block comes back, which every
// block finds through its chunk's header. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

class BlockPool : public std::enable_shared_from_this<BlockPool> {
 public:
  // Larger blocks come from the global allocator.
  static constexpr std::size_t kLargestBlock = 1024;

  static std::shared_ptr<BlockPool> Make();
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // `size` at most kLargestBlock; the block is 16-byte aligned.
  void* Allocate(std::size_t size);
  // A block of `size` bytes from any engine's pool.
  static void Free(void* block, std::size_t size) noexcept;

  std::size_t liveBlocks() const { return _liveBlocks; }

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kChunkSize = std::size_t{64} * 1024;  // also its alignment
  static constexpr std::size_t kClasses = kLargestBlock / kGrain;

  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;  // the unused rest of the newest chunk
    std::byte* end = nullptr;
  };
  struct ChunkHeader {
    BlockPool* pool;
  };
  struct ChunkDeleter {
    void operator()(std::byte* chunk) const noexcept;
  };

  BlockPool() = default;
  void Release(void* block, std::size_t size) noexcept;
  static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

  std::array<SizeClass, kClasses> _classes{};
  std::vector<std::unique_ptr<std::byte, ChunkDeleter>> _chunks;
  std::size_t _liveBlocks = 0;
  // Held while any block is out, so blocks freed after the engine still find their pool.
  std::shared_ptr<BlockPool> _keepAlive;
};

}  // namespace engine::detail
