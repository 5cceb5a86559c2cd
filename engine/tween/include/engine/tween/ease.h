#pragma once

// Easing curves: the usual in, out and in-out families. Each maps a fraction of a tween's time
// (0..1) to a fraction of its change; 0 gives 0 and 1 gives 1 for every curve, while Back and
// Elastic overshoot in between. Value tweens use Tweens::defaultEase() (OutQuad) unless told
// otherwise; sequences and punches run linear time.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

struct EaseDefaults {
  static constexpr double kBackOvershoot = 1.70158;
  static constexpr double kElasticAmplitude = 1.0;
  static constexpr double kElasticPeriod = 0.3;
};

// `t` is the fraction of time. `overshootOrAmplitude` is Back's overshoot or Elastic's amplitude
// (below 1 counts as 1); `period` is Elastic's period. Other curves ignore both.
double EvaluateEase(Ease ease, double t, double overshootOrAmplitude, double period);

// With the curve's own defaults (overshoot 1.70158, amplitude 1, period 0.3).
double EvaluateEase(Ease ease, double t);

std::string_view ToString(Ease ease);

}  // namespace engine
