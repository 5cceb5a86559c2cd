#pragma once

// Tweens of UI elements. Each makes a tween whose target is the component it changes, so it is
// killed (never completed) once that component's object is destroyed, and
// Tweens::KillTarget(component) finds it. Start values are read when the tween starts. With
// `snapping` every written coordinate is rounded to a whole number of the parent's units.

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

TweenHandle TweenAnchorPos(RectTransform& rect, Vec2 end, double duration, bool snapping = false);
TweenHandle TweenOffsetMin(RectTransform& rect, Vec2 end, double duration, bool snapping = false);
TweenHandle TweenOffsetMax(RectTransform& rect, Vec2 end, double duration, bool snapping = false);
TweenHandle TweenSizeDelta(RectTransform& rect, Vec2 end, double duration, bool snapping = false);

// The filled part of an image, 0 .. 1.
TweenHandle TweenFillAmount(Image& image, float end, double duration);
// The graphic's colour, alpha included.
TweenHandle TweenColor(Graphic& graphic, Color end, double duration);
// The group's alpha.
TweenHandle TweenFade(CanvasGroup& group, float end, double duration);

}  // namespace engine
