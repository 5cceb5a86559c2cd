#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace engine {

struct Touch;
enum class TouchPhase : std::uint8_t;
enum class KeyCode : std::uint8_t;
class Input;
struct RaycastResult;
struct PointerEvent;
class PointerEvents;
class IOnPointerDown;
class IOnPointerUp;
class IOnPointerClick;
class IOnDragCandidate;
class IOnBeginDrag;
class IOnDrag;
class IOnEndDrag;
class IOnPointerMove;
class IOnPointerEnter;
class IOnPointerExit;
enum class RaycastGroup : std::uint8_t;
class BaseRaycaster;
class ColliderRaycaster;
class EventSystem;

}  // namespace engine
