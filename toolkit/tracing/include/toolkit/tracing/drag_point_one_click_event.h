#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/input/pointer_event.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// On a thumb whose stroke a single tap completes: the thumb's DragPoint listens to OnClick.
class DragPointOneClickEvent : public engine::Behaviour, public engine::IOnPointerClick {
  ENGINE_COMPONENT(DragPointOneClickEvent, "Zarn.Game.LearnWrite.DragPointOneClickEvent");

 public:
  static void Describe(engine::TypeBuilder<DragPointOneClickEvent>& b);

  void OnPointerClick(const engine::PointerEvent& event) override;

  engine::Event<> OnClick;
};

}  // namespace Zarn::Game::LearnWrite
