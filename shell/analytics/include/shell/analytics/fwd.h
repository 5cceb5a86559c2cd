#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers {
class AnalyticsController;
class StageParameters;
struct OtherStageValue;
struct GameEvents;
struct GameEventParameters;
}  // namespace TuffinWickley::Controllers

namespace TuffinWickley::Analytics::Sdk {
class SdkAnalyticsAdapter;
class SdkAnalyticsAdapterConfig;
}  // namespace TuffinWickley::Analytics::Sdk
