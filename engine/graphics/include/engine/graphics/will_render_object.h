#pragma once

#include <concepts>

#include "engine/core/component.h"
#include "engine/core/stable_list.h"

namespace engine {

class Renderer;

// A component that sets a renderer's values right before a camera draws it (a material value
// that follows the object, say) implements this and joins the list while it is enabled:
//
//   void OnEnable() { _willRender = WillRenderObject::Join(*this, *_renderer); }
//   void OnDisable() { WillRenderObject::Leave(_willRender); }
//
// Each orthographic camera, before it gathers what it draws, tells every joined component whose
// renderer it is about to draw: the renderer enabled on an active object, on one of the camera's
// culling layers, with bounds in view. So a renderer seen by two cameras tells its components
// twice, and one that no camera sees tells them nothing.
class IOnWillRenderObject {
 public:
  virtual void OnWillRenderObject() = 0;

 protected:
  ~IOnWillRenderObject() = default;
};

class WillRenderObject {
 public:
  // Joins `listener` for `renderer` and returns its ticket. A listener is told only while it
  // would receive messages (alive, enabled, on an active object); an exception leaving it is
  // logged and the next one is told.
  template <class Listener>
  requires std::derived_from<Listener, Component> &&
      std::derived_from<Listener, IOnWillRenderObject>
  static StableListTicket Join(Listener& listener, Renderer& renderer) {
    return Add(listener, listener, renderer);
  }
  // Leaves; nothing for a ticket that is not joined (or once the engine's graphics are gone).
  static void Leave(StableListTicket& ticket);

 private:
  static StableListTicket Add(Component& component, IOnWillRenderObject& listener,
                              Renderer& renderer);
};

}  // namespace engine
