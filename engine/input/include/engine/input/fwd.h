#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

struct PointerEvent;
class IOnPointerClick;

}  // namespace engine
