#include "engine/tween/tween_pool.h"

#include <cstdint>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/runtime/poisoned_memory.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

bool LineAligned(const void* memory) {
  return reinterpret_cast<std::uintptr_t>(memory) % TweenPool::kSlotAlignment == 0;
}

TEST(TweenPoolTest, SlotsOfOneSizeFollowEachOtherAndFreedOnesAreHandedOutFirst) {
  TweenPoolPtr pool(new TweenPool);
  void* first = pool->Allocate(200);
  void* second = pool->Allocate(250);  // the same 256-byte class
  void* other = pool->Allocate(40);
  EXPECT_TRUE(LineAligned(first) && LineAligned(second) && LineAligned(other));
  EXPECT_EQ(static_cast<std::byte*>(second) - static_cast<std::byte*>(first), 256);
  EXPECT_EQ(pool->liveCount(), 3u);

  pool->Deallocate(first, 200);
#if defined(ENGINE_POISONED_MEMORY)
  EXPECT_TRUE(__asan_address_is_poisoned(first)) << "a tween used after its end is caught";
#endif
  EXPECT_EQ(pool->Allocate(256), first);
  void* large = pool->Allocate(TweenPool::kLargestSlot + 1);  // from the heap
  EXPECT_TRUE(LineAligned(large));
  EXPECT_EQ(pool->liveCount(), 4u) << "a large block keeps the pool as a slot does";
  pool->Deallocate(large, TweenPool::kLargestSlot + 1);
  for (void* slot : {first, second}) pool->Deallocate(slot, 256);
  pool->Deallocate(other, 40);
  EXPECT_EQ(pool->liveCount(), 0u);
}

// Handles are weak, but a weak handle keeps its tween's memory: the pool must stay until the
// last one is gone, after the engine (the sanitizers see a slot used after its pool, or a pool
// never freed).
TEST(TweenPoolTest, TweenMemoryOutlivesItsEngineWhileHandlesRemain) {
  float value = 0.0f;
  TweenHandle tween;
  SequenceHandle sequence;
  {
    Engine engine;
    Tweens::Install(engine);
    tween = Tweens::To<float>([&] { return value; }, [&](const float& x) { value = x; }, 1.0f, 1.0);
    TweenHandle nested = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0);
    sequence = Tweens::CreateSequence().Append(nested);
    Tweens::Update(UpdateType::Normal, 0.5, 0.5);
    EXPECT_NEAR(value, 0.75f, 1e-6f);  // OutQuad, half way
  }
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  tween = TweenHandle();
  sequence = SequenceHandle();
}

}  // namespace
}  // namespace engine
