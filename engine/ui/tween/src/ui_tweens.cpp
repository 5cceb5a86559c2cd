/*
 * Builds tweens for UI components from a getter, a setter and an end value. The public functions
 * choose the accessors; those for rects go through RectTween(), which adds snapping, and all end
 * in PropertyTween(), which wraps the accessors in a weak reference, targets the tween at the
 * component and hands it to Tweens. No value is read here when a tween is made.
 */
#include "engine/ui/tween/ui_tweens.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/ref.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Halves round away from zero, as std::round does: 2.5 becomes 3 and -2.5 becomes -3.
Vec2 Snapped(Vec2 value, bool snapping) {
  return snapping ? Vec2(std::round(value.x), std::round(value.y)) : value;
}

// A value tween of one property of `component`, read and written through the component's own
// accessors, and targeted at the component.
template <class T, class C, class Get, class Set>
TweenHandle PropertyTween(C& component, Get get, Set set, T end, double duration) {
  // Both closures hold their own copy of this Ref rather than the C&, because the tween can
  // outlive the component.
  Ref<C> ref(&component);
  std::function<T()> getter = [ref, get]() -> T {
    const C* target = ref.get();
    // With the component gone a read gives a default value and the setter below does nothing, so a
    // late call touches no dead object.
    return target != nullptr ? get(*target) : T{};
  };
  std::function<void(const T&)> setter = [ref, set](const T& value) {
    if (C* target = ref.get()) set(*target, value);
  };
  // Takes the getter rather than a value, which leaves reading the start to the tween.
  auto tween = Tweens::Make<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration);
  // Set before the tween is added, so it is already tied to its component when Tweens takes it
  // over.
  tween->SetTarget(Ref<Object>(&component));
  return Tweens::Add(std::move(tween));
}

using RectGet = Vec2 (*)(const RectTransform&);
using RectSet = void (*)(RectTransform&, Vec2);

// Rounds on the way out alone: the getter returns the rect's value as it is, and so a start that
// is not whole is not rounded first.
TweenHandle RectTween(RectTransform& rect, RectGet get, RectSet set, Vec2 end, double duration,
                      bool snapping) {
  return PropertyTween<Vec2>(
      rect, get,
      [set, snapping](RectTransform& target, const Vec2& value) {
        set(target, Snapped(value, snapping));
      },
      end, duration);
}

}  // namespace

TweenHandle TweenAnchorPos(RectTransform& rect, Vec2 end, double duration, bool snapping) {
  return RectTween(
      rect, [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, end, duration, snapping);
}

// SetOffsetMin() moves the lower-left corner and keeps the upper-right one, so this can run beside
// TweenOffsetMax() on the same rect. A size tween would compete with it.
TweenHandle TweenOffsetMin(RectTransform& rect, Vec2 end, double duration, bool snapping) {
  return RectTween(
      rect, [](const RectTransform& r) { return r.offsetMin(); },
      [](RectTransform& r, Vec2 v) { r.SetOffsetMin(v); }, end, duration, snapping);
}

TweenHandle TweenOffsetMax(RectTransform& rect, Vec2 end, double duration, bool snapping) {
  return RectTween(
      rect, [](const RectTransform& r) { return r.offsetMax(); },
      [](RectTransform& r, Vec2 v) { r.SetOffsetMax(v); }, end, duration, snapping);
}

TweenHandle TweenSizeDelta(RectTransform& rect, Vec2 end, double duration, bool snapping) {
  return RectTween(
      rect, [](const RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); }, end, duration, snapping);
}

// The end goes on as given; no range is applied here.
TweenHandle TweenFillAmount(Image& image, float end, double duration) {
  return PropertyTween<float>(
      image, [](const Image& i) { return i.fillAmount(); },
      [](Image& i, const float& v) { i.SetFillAmount(v); }, end, duration);
}

TweenHandle TweenColor(Graphic& graphic, Color end, double duration) {
  return PropertyTween<Color>(
      graphic, [](const Graphic& g) { return g.color(); },
      [](Graphic& g, const Color& v) { g.SetColor(v); }, end, duration);
}

TweenHandle TweenFade(CanvasGroup& group, float end, double duration) {
  return PropertyTween<float>(
      group, [](const CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, const float& v) { g.SetAlpha(v); }, end, duration);
}

}  // namespace engine
