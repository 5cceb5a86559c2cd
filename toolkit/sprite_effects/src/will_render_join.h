#pragma once

#include "engine/core/stable_list.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/will_render_object.h"

namespace Zarn::Fx::Sprites::detail {

// The listener's ticket for its renderer, or none without one. Components call it on enable and
// keep what it returns: a copy made by Instantiate arrives with its original's ticket, which is
// replaced here and so never left by the copy.
template <class Listener>
engine::StableListTicket JoinWillRender(Listener& listener, engine::Renderer* renderer) {
  return renderer != nullptr ? engine::WillRenderObject::Join(listener, *renderer)
                             : engine::StableListTicket{};
}

}  // namespace Zarn::Fx::Sprites::detail
