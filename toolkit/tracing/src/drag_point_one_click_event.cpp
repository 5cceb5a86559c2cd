/*
 * Forwards a tap as an event without its position, since the listener completes the whole stroke
 * wherever the tap lands.
 */
#include "toolkit/tracing/drag_point_one_click_event.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Game::LearnWrite {

void DragPointOneClickEvent::Describe(engine::TypeBuilder<DragPointOneClickEvent>& b) {
  b.name(std::string(kEngineTypeName));
}

void DragPointOneClickEvent::OnPointerClick(const engine::PointerEvent& /*event*/) {
  OnClick.Invoke();
}

}  // namespace Zarn::Game::LearnWrite
