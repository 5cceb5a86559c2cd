/*
 * Tells listeners that a renderer they watch is about to be drawn. Add stores a component, its
 * listener and the renderer in the shared graphics state, and Leave takes the entry out again.
 * TellWillRender goes through the entries for one view and calls those whose renderer is active,
 * on a wanted layer and within the frustum.
 */
#include "engine/graphics/will_render_object.h"

#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/frustum.h"
#include "engine/graphics/renderer.h"
#include "engine/log/log.h"
#include "graphics_state.h"

namespace engine {

StableListTicket WillRenderObject::Add(Component& component, IOnWillRenderObject& listener,
                                       Renderer& renderer) {
  return detail::Graphics().willRender.Add({&component, &listener, &renderer});
}

void WillRenderObject::Leave(StableListTicket& ticket) {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->willRender.Remove(ticket);
  // Reset even without a graphics state, so the caller keeps no stale ticket.
  ticket = {};
}

namespace detail {

void TellWillRender(GraphicsState& state, const Frustum::Planes& planes,
                    std::uint32_t cullingMask) {
  state.willRender.ForEach([&](const WillRenderEntry& entry) {
    const Component* component = entry.component.get();
    const Renderer* renderer = entry.renderer.get();
    // The listener is used only after its component is known to exist.
    if (component == nullptr || renderer == nullptr || !ReceivesMessages(*component)) return;
    if (!renderer->isActiveAndEnabled()) return;
    const int layer = renderer->sceneObject().layer();
    // The range is tested first because shifting by a negative amount or by 32 or more is
    // undefined. Layer 3 tests mask bit 8.
    if (layer < 0 || layer > 31 || (cullingMask & (1u << layer)) == 0) return;
    if (!Frustum::Intersects(planes, renderer->bounds())) return;
    try {
      entry.listener->OnWillRenderObject();
    } catch (...) {
      // One listener's exception is logged here, so the others are still told.
      Log::Exception(std::current_exception());
    }
  });
}

}  // namespace detail
}  // namespace engine
