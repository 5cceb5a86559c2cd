#pragma once

// A tween of one value between a start and an end. The start comes from the getter when the tween
// starts (after its delay, or when its sequence reaches it), not when it is made, so a tween
// built now continues from wherever an earlier one left the value.
//
// The values are written through a setter. Shortcuts that work on an engine object set it as
// the tween's target, so nothing is written once the object is gone.

#include <functional>
#include <memory>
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
        _setter(std::move(setter)),
        _startValue(end),
        _endValue(end),
        _getter(std::move(getter)),
        _end(end) {}

  void SetEndResolver(EndResolver resolver) {
    _resolver = resolver ? std::make_unique<EndResolver>(std::move(resolver)) : nullptr;
  }

  const T& startValue() const { return _startValue; }
  const T& endValue() const { return _endValue; }

 protected:
  void Startup() override {
    _startValue = _getter ? _getter() : _end;
    _endValue = _resolver ? (*_resolver)(_startValue) : _end;
    _firstStart = _startValue;
    _firstEnd = _endValue;
  }

  void BeginLoop(int loopIndex) override {
    if (loopType() != LoopType::Incremental || loopIndex == 0) return;
    const T change = TweenValueTraits<T>::Subtract(_firstEnd, _firstStart);
    _startValue = TweenValueTraits<T>::Add(_startValue, change);
    _endValue = TweenValueTraits<T>::Add(_endValue, change);
  }

  void RewindContent() override {
    _startValue = _firstStart;
    _endValue = _firstEnd;
    if (!HasMissingTarget()) Apply(0.0);
  }

  void Apply(double fraction) override {
    if (_setter) _setter(TweenValueTraits<T>::Lerp(_startValue, _endValue, Eased(fraction)));
  }

 private:
  // What every update uses first, next to the tween's own state.
  Setter _setter;
  T _startValue;
  T _endValue;
  Getter _getter;
  std::unique_ptr<EndResolver> _resolver;  // few tweens have one
  T _end;
  T _firstStart{};
  T _firstEnd{};
};

}  // namespace engine
