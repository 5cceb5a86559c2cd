#pragma once

#include <vector>

#include "engine/core/messages.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event.h"

namespace engine {

// Hands pointer events to their handlers (pointer_event.h), as the event system does once a
// raycast found the object under the pointer. An exception leaving a handler goes to the
// unhandled-exception log and the next handler is called.
class PointerEvents {
 public:
  template <class Handler>
  using Method = void (Handler::*)(const PointerEvent&);

  // Every live component of `object` implementing Handler gets the event; false when none.
  template <class Handler>
  static bool Execute(SceneObject& object, const PointerEvent& event, Method<Handler> method);
  // The first object, from `hit` up through its ancestors, with a live component implementing
  // Handler; nullptr when there is none.
  template <class Handler>
  static SceneObject* GetEventHandler(SceneObject& hit);
  // Execute on GetEventHandler's object; false when there is none.
  template <class Handler>
  static bool ExecuteHierarchy(SceneObject& hit, const PointerEvent& event, Method<Handler> method);

  // ExecuteHierarchy of a click; false when no object on the way handles clicks.
  static bool ExecuteClick(SceneObject& hit, const PointerEvent& event);
};

template <class Handler>
bool PointerEvents::Execute(SceneObject& object, const PointerEvent& event,
                            Method<Handler> method) {
  std::vector<Ref<Component>> receivers;
  Messages::CollectReceivers<Handler>(object, receivers);
  bool any = false;
  for (const Ref<Component>& receiver : receivers) any = any || ReceivesMessages(*receiver);
  if (!any) return false;
  // Gathered first: a handler may disable or destroy the others on the way.
  Messages::Send<Handler>(
      receivers, [&](Handler& handler) { (handler.*method)(event); }, [] { return true; });
  return true;
}

template <class Handler>
SceneObject* PointerEvents::GetEventHandler(SceneObject& hit) {
  for (Transform* at = &hit.transform(); at != nullptr; at = at->parent()) {
    for (const auto& component : at->sceneObject().components()) {
      if (dynamic_cast<Handler*>(component.get()) != nullptr && ReceivesMessages(*component)) {
        return &at->sceneObject();
      }
    }
  }
  return nullptr;
}

template <class Handler>
bool PointerEvents::ExecuteHierarchy(SceneObject& hit, const PointerEvent& event,
                                     Method<Handler> method) {
  SceneObject* handler = GetEventHandler<Handler>(hit);
  return handler != nullptr && Execute<Handler>(*handler, event, method);
}

}  // namespace engine
