#pragma once

#include <gtest/gtest.h>

#include "engine/runtime/random.h"

namespace Zarn::Core {

// Every test starts and ends with both engine streams at their test seeds and unscripted.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::ResetForTests(); }
  void TearDown() override { engine::Random::ResetForTests(); }

  static engine::RandomStream& Global() { return engine::Random::Global(); }
  static engine::RandomStream& Shared() { return engine::Random::Shared(); }
};

}  // namespace Zarn::Core
