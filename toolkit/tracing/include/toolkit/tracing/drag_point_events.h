#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vec2.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Relays the pointer events the engine sends to the tracing thumb, each with the pointer's screen
// position. A drag that the thumb rejected (ResetDrag) stays silent to its end: no further drag
// events and no dragEnd.
class DragPointEvents : public engine::Behaviour,
                        public engine::IOnPointerClick,
                        public engine::IOnBeginDrag,
                        public engine::IOnDrag,
                        public engine::IOnEndDrag {
  ENGINE_COMPONENT(DragPointEvents, "Zarn.Game.LearnWrite.DragPointEvents");

 public:
  static void Describe(engine::TypeBuilder<DragPointEvents>& b);

  void OnPointerClick(const engine::PointerEvent& event) override;
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;

  // Ignores the rest of the current gesture.
  void ResetDrag() { _drag = false; }
  bool dragging() const { return _drag; }

  engine::Event<engine::Vec2> click;
  engine::Event<engine::Vec2> dragBegin;
  engine::Event<engine::Vec2> drag;
  engine::Event<engine::Vec2> dragEnd;

 private:
  bool _drag = false;
};

}  // namespace Zarn::Game::LearnWrite
