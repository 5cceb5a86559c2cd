/*
 * Delivers a click to the object that was hit or, failing that, to its nearest ancestor with a
 * handler that receives messages. ExecuteClick walks up the parents, asks ClickHandlersOn for the
 * handlers of each object and stops at the first object that has one.
 */
#include "engine/input/pointer_events.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

std::vector<Ref<Component>> ClickHandlersOn(const SceneObject& object) {
  std::vector<Ref<Component>> handlers;
  for (const auto& component : object.components()) {
    if (dynamic_cast<IOnPointerClick*>(component.get()) != nullptr &&
        ReceivesMessages(*component)) {
      handlers.emplace_back(component.get());
    }
  }
  return handlers;
}

}  // namespace

bool PointerEvents::ExecuteClick(SceneObject& hit, const PointerEvent& event) {
  for (Transform* at = &hit.transform(); at != nullptr; at = at->parent()) {
    const std::vector<Ref<Component>> handlers = ClickHandlersOn(at->sceneObject());
    if (handlers.empty()) continue;
    // Gathered first: a handler may disable or destroy the others on the way.
    for (const Ref<Component>& handler : handlers) {
      Component* component = handler.get();
      // Asked again right before the call, since an earlier handler may have destroyed or disabled
      // this one after the gathering.
      if (component == nullptr || !ReceivesMessages(*component)) continue;
      dynamic_cast<IOnPointerClick&>(*component).OnPointerClick(event);
    }
    return true;
  }
  return false;
}

}  // namespace engine
