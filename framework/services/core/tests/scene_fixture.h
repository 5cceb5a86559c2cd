#pragma once

#include "engine/testing/test_engine.h"

namespace Zarn::Core {

// A running engine with an empty world for each test.
using SceneTest = engine::testing::TestEngine;

}  // namespace Zarn::Core
