#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class SkeletalGraphic;

}  // namespace engine
