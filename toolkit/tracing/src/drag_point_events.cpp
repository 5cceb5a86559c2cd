/*
 * Republishes the engine's pointer callbacks as events carrying the screen position, with _drag
 * gating the moves and the end of a drag.
 */
#include "toolkit/tracing/drag_point_events.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Game::LearnWrite {

void DragPointEvents::Describe(engine::TypeBuilder<DragPointEvents>& b) {
  b.name(std::string(kEngineTypeName));
}

void DragPointEvents::OnPointerClick(const engine::PointerEvent& event) {
  click.Invoke(event.position);
}

void DragPointEvents::OnBeginDrag(const engine::PointerEvent& event) {
  _drag = true;
  dragBegin.Invoke(event.position);
}

void DragPointEvents::OnDrag(const engine::PointerEvent& event) {
  if (_drag) drag.Invoke(event.position);
}

void DragPointEvents::OnEndDrag(const engine::PointerEvent& event) {
  // A drag whose flag is already cleared ends silently, so dragEnd listeners such as the
  // auto-completion do not run.
  if (!_drag) return;
  _drag = false;
  dragEnd.Invoke(event.position);
}

}  // namespace Zarn::Game::LearnWrite
