#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace TuffinWickley::Configs::Saves::Main {
struct MainData;
class MainDataConfig;
}  // namespace TuffinWickley::Configs::Saves::Main

namespace TuffinWickley::Configs::Saves::Settings {
struct SettingsData;
class SettingsDataConfig;
}  // namespace TuffinWickley::Configs::Saves::Settings

namespace TuffinWickley::Configs::Saves::Progress {
struct MinigameData;
struct MinigameCustomData;
struct CollectibleData;
struct ProgressData;
class ProgressDataConfig;
}  // namespace TuffinWickley::Configs::Saves::Progress

namespace TuffinWickley::Controllers::Collections {
enum class ContinentType : std::int32_t;
}  // namespace TuffinWickley::Controllers::Collections
