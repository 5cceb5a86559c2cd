#pragma once

// Marks memory a pool holds free as off-limits to AddressSanitizer, so that a use after free is
// reported until the block is handed out again; a no-op in other builds. Every pool of the
// engine and the layers above poisons its free blocks this way.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POISONED_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POISONED_MEMORY 1
#endif
#endif

#if defined(ENGINE_POISONED_MEMORY)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

inline void PoisonMemory([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t size) {
#if defined(ENGINE_POISONED_MEMORY)
  ASAN_POISON_MEMORY_REGION(at, size);
#endif
}

inline void UnpoisonMemory([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t size) {
#if defined(ENGINE_POISONED_MEMORY)
  ASAN_UNPOISON_MEMORY_REGION(at, size);
#endif
}

}  // namespace engine
