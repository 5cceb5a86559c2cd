#pragma once

// Small operations on UI rectangles: tweens of their offsets and one axis of their anchored
// position.

#include "engine/math/vec2.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/rect_transform.h"

namespace TuffinWickley::Extensions::RectTweenExtension {

// A tween of the upper-right (lower-left) offset from its value when it starts to `endValue`
// over `duration`, targeted at the rectangle; with `snapping` whole units are written.
engine::TweenHandle DOOffsetMax(engine::RectTransform& target, engine::Vec2 endValue,
                                float duration, bool snapping = false);
engine::TweenHandle DOOffsetMin(engine::RectTransform& target, engine::Vec2 endValue,
                                float duration, bool snapping = false);

}  // namespace TuffinWickley::Extensions::RectTweenExtension

namespace TuffinWickley::Extensions::RectTransformExtension {

// One axis of the anchored position set, the other kept.
void SetAnchoredPosX(engine::RectTransform& rtfm, float val);
void SetAnchoredPosY(engine::RectTransform& rtfm, float val);

}  // namespace TuffinWickley::Extensions::RectTransformExtension
