/*
 * Thin wrappers over the engine's UI tweens and the anchored position setter. The tween functions
 * pass their arguments on and return the handle, so callers can chain on it; the axis setters read
 * the position and write it back whole.
 */
#include "shell/extensions/rect_extensions.h"

#include "engine/ui/tween/ui_tweens.h"

namespace TuffinWickley::Extensions {

engine::TweenHandle RectTweenExtension::DOOffsetMax(engine::RectTransform& target,
                                                    engine::Vec2 endValue, float duration,
                                                    bool snapping) {
  return engine::TweenOffsetMax(target, endValue, duration, snapping);
}

engine::TweenHandle RectTweenExtension::DOOffsetMin(engine::RectTransform& target,
                                                    engine::Vec2 endValue, float duration,
                                                    bool snapping) {
  return engine::TweenOffsetMin(target, endValue, duration, snapping);
}

// From (300, -200), a val of 7 writes (7, -200).
void RectTransformExtension::SetAnchoredPosX(engine::RectTransform& rtfm, float val) {
  rtfm.SetAnchoredPosition({val, rtfm.anchoredPosition().y});
}

void RectTransformExtension::SetAnchoredPosY(engine::RectTransform& rtfm, float val) {
  rtfm.SetAnchoredPosition({rtfm.anchoredPosition().x, val});
}

}  // namespace TuffinWickley::Extensions
