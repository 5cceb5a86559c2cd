#pragma once

// The game's analytics events and their parameter names, exactly as analytics receives them.

#include <string_view>

namespace TuffinWickley::Controllers {

struct GameEvents {
  static constexpr std::string_view minigamesBlockStarted = "MinigamesBlockStarted";
  static constexpr std::string_view minigameStarted = "MinigameStarted";
  static constexpr std::string_view minigameFinished = "MinigameFinished";
  static constexpr std::string_view minigamesBlockFinished = "MinigamesBlockFinished";
  static constexpr std::string_view minigameStageStarted = "MinigameStageStarted";
  static constexpr std::string_view minigameStageFinished = "MinigameStageFinished";
  static constexpr std::string_view collectibleReceived = "CollectibleReceived";
  static constexpr std::string_view fifthCollectibleReceived = "FifthCollectibleReceived";
  static constexpr std::string_view tenthCollectibleReceived = "TenthCollectibleReceived";
  static constexpr std::string_view fifteenthCollectibleReceived = "FifteenthCollectibleReceived";
};

// Every value of these is text. A stage's extras may use neither name.
struct GameEventParameters {
  static constexpr std::string_view id = "Id";
  static constexpr std::string_view stage = "Stage";
};

}  // namespace TuffinWickley::Controllers
