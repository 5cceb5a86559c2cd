// The entries' storage: aligned slots in order, reused when freed, alive while entries are.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/movers/lerp_entry_pool.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {
namespace {

struct Probe {
  explicit Probe(int* counter) : destroyed(counter) {}
  ~Probe() { ++*destroyed; }
  int* destroyed;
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
    Throws() { throw 1; }
  };
  EXPECT_THROW(LerpEntryPool::Make<Throws>(pool), int);
  EXPECT_EQ(pool->slotsInUse(), 1u);

  std::weak_ptr<LerpEntryPool> watch = pool;
  pool.reset();
  EXPECT_FALSE(watch.expired());
  probe.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
