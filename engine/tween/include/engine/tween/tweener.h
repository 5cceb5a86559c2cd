#pragma once

// A tween of one value between a start and an end. The start comes from the getter when the tween
// starts (after its delay, or when its sequence reaches it), not when it is made, so a tween
// built now continues from wherever an earlier one left the value.
//
// The values are written through a setter. Shortcuts that work on an engine object set it as
// the tween's target, so nothing is written once the object is gone.

#include <functional>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/tween/tween.h"

namespace engine {

// How a tweened value is blended; specialise for other value types.
template <class T>
struct TweenValueTraits {
  static T Lerp(const T& a, const T& b, double t) { return a + (b - a) * static_cast<float>(t); }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Subtract(const T& a, const T& b) { return a - b; }
};

template <>
struct TweenValueTraits<double> {
  static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
  static double Add(double a, double b) { return a + b; }
  static double Subtract(double a, double b) { return a - b; }
};

// The shape of a value tween over its time, after easing: start, end and eased fraction give the
// value. Value tweens use a straight blend; punch, jump and path tweens bring their own shape.
class Tweener : public Tween {
 protected:
  using Tween::Tween;

  void RenderSpan(double from, double to, int loopIndex, bool fire) override;
  // Writes the value for a time fraction of the current loop (0..1, mirrored already).
  virtual void Apply(double fraction) = 0;

 private:
  void RenderAt(double to, int loopIndex);
};

template <class T>
class ValueTweener final : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  // Gives the end from the start value captured at start-up (relative ends, shortest turns).
  using EndResolver = std::function<T(const T& start)>;

  ValueTweener(Getter getter, Setter setter, T end, double duration)
      : Tweener(duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        startValue_(end),
        endValue_(end) {}

  void SetEndResolver(EndResolver resolver) { resolver_ = std::move(resolver); }

  const T& startValue() const { return startValue_; }
  const T& endValue() const { return endValue_; }

 protected:
  void Startup() override {
    startValue_ = getter_ ? getter_() : end_;
    endValue_ = resolver_ ? resolver_(startValue_) : end_;
    firstStart_ = startValue_;
    firstEnd_ = endValue_;
  }

  void BeginLoop(int loopIndex) override {
    if (loopType() != LoopType::Incremental || loopIndex == 0) return;
    const T change = TweenValueTraits<T>::Subtract(firstEnd_, firstStart_);
    startValue_ = TweenValueTraits<T>::Add(startValue_, change);
    endValue_ = TweenValueTraits<T>::Add(endValue_, change);
  }

  void RewindContent() override {
    startValue_ = firstStart_;
    endValue_ = firstEnd_;
    if (!HasMissingTarget()) Apply(0.0);
  }

  void Apply(double fraction) override {
    if (setter_) setter_(TweenValueTraits<T>::Lerp(startValue_, endValue_, Eased(fraction)));
  }

 private:
  Getter getter_;
  Setter setter_;
  EndResolver resolver_;
  T end_;
  T startValue_;
  T endValue_;
  T firstStart_{};
  T firstEnd_{};
};

}  // namespace engine
