// The entries' storage: aligned slots in order, reused when freed, alive (with the cold memory it
// lends) while entries are.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "toolkit/movers/lerp_entry_pool.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {
namespace {

// An entry stand-in with a cold block of its own from the memory the pool lends it.
struct Probe {
  Probe(int* counter, std::pmr::memory_resource* memory)
      : destroyed(counter), cold(memory), block(cold.new_object<int>(7)) {}
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() {
    cold.delete_object(block);
    ++*destroyed;
  }
  int* destroyed;
  std::pmr::polymorphic_allocator<int> cold;
  int* block;
};

std::uintptr_t Address(const std::shared_ptr<Probe>& probe) {
  return reinterpret_cast<std::uintptr_t>(probe.get());
}

TEST(LerpEntryPoolTest, SlotsAreAlignedConsecutiveAndReused) {
  auto pool = std::make_shared<LerpEntryPool>();
  int destroyed = 0;
  std::vector<std::shared_ptr<Probe>> probes;
  for (int i = 0; i < 40; ++i) probes.push_back(LerpEntryPool::Make<Probe>(pool, &destroyed));
  for (std::size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(Address(probes[i]) % LerpEntryPool::kSlotAlignment, 0u) << i;
  }
  for (std::size_t i = 1; i < 16; ++i) {  // the first chunk, one slot after another
    EXPECT_EQ(Address(probes[i]) - Address(probes[i - 1]), LerpEntryPool::kSlotSize) << i;
  }
  EXPECT_EQ(pool->slotsInUse(), 40u);

  const std::uintptr_t freed = Address(probes[7]);
  probes[7].reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(pool->slotsInUse(), 39u);
  probes[7] = LerpEntryPool::Make<Probe>(pool, &destroyed);
  EXPECT_EQ(Address(probes[7]), freed);
}

TEST(LerpEntryPoolTest, EntriesKeepThePoolAliveAndAFailedMakeGivesItsSlotBack) {
  int destroyed = 0;
  auto pool = std::make_shared<LerpEntryPool>();
  std::shared_ptr<Probe> probe = LerpEntryPool::Make<Probe>(pool, &destroyed);
  struct Throws {
    explicit Throws(std::pmr::memory_resource*) { throw 1; }
  };
  EXPECT_THROW(LerpEntryPool::Make<Throws>(pool), int);
  EXPECT_EQ(pool->slotsInUse(), 1u);

  std::weak_ptr<LerpEntryPool> watch = pool;
  pool.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(*probe->block, 7);
  probe.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
