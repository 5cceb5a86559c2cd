#pragma once

// A pointer's event and the interfaces that receive it. A component handles a kind of pointer
// event by implementing its interface; the event system finds the handler on the first object,
// from the object under the pointer up through its ancestors, with a live component implementing
// the interface, and every such component of that object gets the event in attachment order.

#include "engine/input/raycast_result.h"
#include "engine/math/vec2.h"

namespace engine {

struct PointerEvent {
  int pointerId = 0;         // the finger
  Vec2 position;             // screen point now
  Vec2 pressPosition;        // screen point of the press
  Vec2 delta;                // screen movement since the last frame
  RaycastResult currentHit;  // under the pointer now; a miss is !currentHit.isValid()
  RaycastResult pressHit;    // under the pointer when it went down
  bool dragging = false;     // a drag began and has not ended
};

// The finger went down on the object.
class IOnPointerDown {
 public:
  virtual void OnPointerDown(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerDown() = default;
};

// The finger that went down on the object lifted, wherever it is now.
class IOnPointerUp {
 public:
  virtual void OnPointerUp(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerUp() = default;
};

// A press and a release on the same click handler with no drag between them.
class IOnPointerClick {
 public:
  virtual void OnPointerClick(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerClick() = default;
};

// At the press, to the object that would be dragged.
class IOnDragCandidate {
 public:
  virtual void OnDragCandidate(const PointerEvent& event) = 0;

 protected:
  ~IOnDragCandidate() = default;
};

// The finger travelled past the drag threshold: the drag begins.
class IOnBeginDrag {
 public:
  virtual void OnBeginDrag(const PointerEvent& event) = 0;

 protected:
  ~IOnBeginDrag() = default;
};

// Each move while dragging. The object with a component implementing it is the one dragged:
// it also gets the candidate, begin and end events.
class IOnDrag {
 public:
  virtual void OnDrag(const PointerEvent& event) = 0;

 protected:
  ~IOnDrag() = default;
};

// The finger lifted (after its release) or was cancelled while dragging.
class IOnEndDrag {
 public:
  virtual void OnEndDrag(const PointerEvent& event) = 0;

 protected:
  ~IOnEndDrag() = default;
};

// The finger moved over the object.
class IOnPointerMove {
 public:
  virtual void OnPointerMove(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerMove() = default;
};

// The object, or one of its descendants, came under the pointer.
class IOnPointerEnter {
 public:
  virtual void OnPointerEnter(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerEnter() = default;
};

// The object and its descendants are no longer under the pointer.
class IOnPointerExit {
 public:
  virtual void OnPointerExit(const PointerEvent& event) = 0;

 protected:
  ~IOnPointerExit() = default;
};

}  // namespace engine
