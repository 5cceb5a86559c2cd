#pragma once

// Jumps and glides of a scroll view to one of its content's elements.

#include "engine/core/transform.h"
#include "engine/math/vec2.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/scroll_view.h"

namespace TuffinWickley::Extensions::ScrollRectExtension {

// In the scroll view's own space: the content's position minus `target`'s (x and y).
engine::Vec2 GetScrollPosition(const engine::ScrollView& instance, const engine::Transform& target);

// Lays the canvases out, then places the content at GetScrollPosition with the view's inertia
// off for the move, so that no fling carries on from it; the inertia flag is put back.
void ScrollTo(engine::ScrollView& instance, const engine::Transform& target);

// The same as a tween of the content's anchored position over `duration` (no layout is forced):
// the end is worked out now, inertia is off while the tween runs and back as it was when it
// completes. A view without content makes no tween.
engine::TweenHandle ScrollTo(engine::ScrollView& instance, const engine::Transform& target,
                             float duration);

}  // namespace TuffinWickley::Extensions::ScrollRectExtension
