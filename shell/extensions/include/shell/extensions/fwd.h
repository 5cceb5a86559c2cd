#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace TuffinWickley::Helpers {
enum class AnimatorKey : std::int32_t;
}  // namespace TuffinWickley::Helpers

namespace TuffinWickley {
class CameraAutoInjector;
}  // namespace TuffinWickley
