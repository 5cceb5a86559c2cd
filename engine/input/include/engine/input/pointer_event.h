#pragma once

#include "engine/math/vec2.h"

namespace engine {

// One pointer's event as the event system hands it to a handler.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // screen point now
  Vec2 pressPosition;  // screen point of the press
};

// Receives a click: a press and a release on the same handler with no drag between them.
class IOnPointerClick {
 public:
  virtual ~IOnPointerClick() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;

 protected:
  IOnPointerClick() = default;
  IOnPointerClick(const IOnPointerClick&) = default;
  IOnPointerClick& operator=(const IOnPointerClick&) = default;
};

}  // namespace engine
