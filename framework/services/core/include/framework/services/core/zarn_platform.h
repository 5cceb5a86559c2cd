#pragma once

#include <cstdint>

#include "engine/platform/application.h"

namespace Zarn::Core::App {

enum class ZarnPlatform : std::int32_t { None = 0, Android = 1, iOS = 2, WebGL = 3 };

namespace ZarnPlatformExtension {

// The platform this build runs on, as the engine reports it.
ZarnPlatform GetCurrentPlatform();

engine::RuntimePlatform ToRuntimePlatform(ZarnPlatform zarnPlatform);
ZarnPlatform ToZarnPlatform(engine::RuntimePlatform runtimePlatform);

}  // namespace ZarnPlatformExtension

}  // namespace Zarn::Core::App
