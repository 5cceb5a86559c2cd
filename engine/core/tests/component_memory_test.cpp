/*
 * Checks component memory at its edges: creation without an engine, release after the engine has
 * gone, alignment and size of three differently shaped components, and a fresh component after a
 * destruction. The two plain tests control the engine's lifetime themselves, while the fixture
 * test relies on the engine that TestEngine runs for it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/core.h"
#include "engine/loop/engine.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

class Small : public Behaviour {
  ENGINE_COMPONENT(Small, "Test.Small");

 public:
  int value = 7;
};

class alignas(64) Wide : public Behaviour {
  ENGINE_COMPONENT(Wide, "Test.Wide");

 public:
  std::array<float, 16> lanes{};
};

class Large : public Behaviour {
  ENGINE_COMPONENT(Large, "Test.Large");

 public:
  std::array<std::byte, 4096> bytes{};
};

bool AlignedTo(const void* at, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(at) % alignment == 0;
}

// A component kept outside the object model outlives its engine; its memory must still be freed
// (the sanitizers watch for a leak or a use after free).
TEST(ComponentMemory, AComponentKeptPastItsEngineIsFreedLater) {
  auto engine = std::make_unique<Engine>();
  SceneObject::Create("Host").AddComponent<Small>();
  // Built while the engine still exists, because constructing a component without one throws
  // std::logic_error.
  auto kept = std::make_unique<Small>();
  engine.reset();
  EXPECT_FALSE(kept->isAlive());
  EXPECT_EQ(kept->value, 7);
  kept.reset();
}

TEST(ComponentMemory, NeedsAnEngine) { EXPECT_THROW(std::make_unique<Small>(), std::logic_error); }

class ComponentMemoryTest : public engine::testing::TestEngine {};

TEST_F(ComponentMemoryTest, EveryTypeGetsItsAlignmentAndSize) {
  SceneObject& host = SceneObject::Create("Host");
  Small& small = host.AddComponent<Small>();
  Wide& wide = host.AddComponent<Wide>();
  Large& large = host.AddComponent<Large>();
  EXPECT_TRUE(AlignedTo(&small, alignof(std::max_align_t)));
  EXPECT_TRUE(AlignedTo(&wide, 64));
  // Writing the last byte and the last lane reaches the far end of both blocks; an overlap with
  // the small component could change its value from 7.
  large.bytes.back() = std::byte{1};
  wide.lanes.back() = 1.0f;
  EXPECT_EQ(small.value, 7);

  Ref<SceneObject> hostRef = host;
  DestroyNow(host);
  EXPECT_FALSE(hostRef);
  Small& again = SceneObject::Create("Again").AddComponent<Small>();  // in memory given back
  Step();
  EXPECT_EQ(again.value, 7);
}

}  // namespace
}  // namespace engine::test
