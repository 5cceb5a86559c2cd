#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace TuffinWickley::UI::Loading {
enum class LoadingScreenType : std::int32_t;
class LoadingScreen;
class MorphicView;
class ProgressoredLoadingScreen;
class LoopedLoadingScreen;
}  // namespace TuffinWickley::UI::Loading

namespace TuffinWickley::UI::Windows::Loading {
class LoadingWindow;
}  // namespace TuffinWickley::UI::Windows::Loading
