#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Configs::Common {
class ScenesConfig;
class BuildInfoConfig;
}  // namespace TuffinWickley::Configs::Common
