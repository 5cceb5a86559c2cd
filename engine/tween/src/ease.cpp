/*
 * Turns a time fraction into an eased fraction with closed-form curves, and names the curves as
 * text. The four-argument EvaluateEase holds the formulas; the two-argument one picks default
 * shape parameters and forwards to it. Elastic and bounce curves go through helpers, the rest are
 * written in place. No state is kept between calls. The curves are built for t from 0 to 1, but
 * back and elastic results can leave that range, so a caller must not treat the output as clamped.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas with the same steepness, each shifted so that its lowest point lies mid-arc.
// Because n equals d * d, the first arc reaches exactly 1 at t = 1/d, and the added constants make
// the later arcs meet at 1 too. For t = 0.5 the second arc applies: t becomes about -0.0455,
// giving 0.0156 + 0.75 = 0.7656.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// The phase shift that makes the curve pass through its end points; an amplitude below 1 would
// not reach them, so it counts as 1.
struct ElasticShape {
  double amplitude;
  double period;
  double shift;
};

ElasticShape MakeElastic(double amplitude, double period) {
  // A period of zero or less would break the division by it in the wave functions.
  if (period <= 0.0) period = EaseDefaults::kElasticPeriod;
  if (amplitude < 1.0) return {1.0, period, period / 4.0};
  // Amplitude 2 gives asin(0.5), a shift of period / 12. At amplitude 1 the formula equals the
  // period / 4 above; below 1 the asin argument would pass 1 and yield NaN.
  return {amplitude, period, period / (2.0 * kPi) * std::asin(1.0 / amplitude)};
}

double InElastic(double t, const ElasticShape& e) {
  // The decay is still 2^-10 at t = 0, not zero, so the end points are returned exactly instead of
  // computed.
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double u = t - 1.0;
  return -(e.amplitude * std::pow(2.0, 10.0 * u) * std::sin((u - e.shift) * 2.0 * kPi / e.period));
}

double OutElastic(double t, const ElasticShape& e) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  return e.amplitude * std::pow(2.0, -10.0 * t) * std::sin((t - e.shift) * 2.0 * kPi / e.period) +
         1.0;
}

double InOutElastic(double t, const ElasticShape& e) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  // Maps t to -1..1 so that one half grows and the other decays around u = 0. There the wave is -1
  // / amplitude, so both branches give 0.5 and the curve has no step.
  const double u = 2.0 * t - 1.0;
  const double wave = std::sin((u - e.shift) * 2.0 * kPi / e.period);
  if (u < 0.0) return -0.5 * e.amplitude * std::pow(2.0, 10.0 * u) * wave;
  return 0.5 * e.amplitude * std::pow(2.0, -10.0 * u) * wave + 1.0;
}

}  // namespace

// The third argument is the overshoot for the back eases and the amplitude for the elastic ones;
// period matters to the elastic ones only. The other curves ignore both.
double EvaluateEase(Ease ease, double t, double overshootOrAmplitude, double period) {
  const double s = overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
      // The second half is the first one turned around the midpoint: t = 0.75 gives 1 - 0.25 / 2 =
      // 0.875, and both branches give 0.5 at t = 0.5. The cubic and quartic forms work the same
      // way.
      return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic:
      return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart:
      return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, so zero is returned explicitly.
      return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      if (t <= 0.0) return 0.0;
      if (t >= 1.0) return 1.0;
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                     : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      // The max keeps the root's argument from going negative, which would give NaN, when t lies
      // slightly outside 0..1.
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0, 1.0 - (t - 1.0) * (t - 1.0)));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * t * t))) / 2.0
                     : (std::sqrt(std::max(0.0, 1.0 - std::pow(-2.0 * t + 2.0, 2.0))) + 1.0) / 2.0;
    case Ease::InBack:
      // Dips below zero first: with s = 1, t = 0.25 gives 0.03125 - 0.0625 = -0.03125.
      return (s + 1.0) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const double u = t - 1.0;
      return 1.0 + (s + 1.0) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The two halves meet at 0.5 whatever s2 is, since its terms cancel at t = 0.5; the scaling
      // changes only the depth of the overshoot.
      const double s2 = s * 1.525;
      if (t < 0.5) return (4.0 * t * t * ((s2 + 1.0) * 2.0 * t - s2)) / 2.0;
      const double u = 2.0 * t - 2.0;
      return (u * u * ((s2 + 1.0) * u + s2) + 2.0) / 2.0;
    }
    case Ease::InElastic:
      return InElastic(t, MakeElastic(s, period));
    case Ease::OutElastic:
      return OutElastic(t, MakeElastic(s, period));
    case Ease::InOutElastic:
      return InOutElastic(t, MakeElastic(s, period));
    case Ease::InBounce:
      // The out curve flipped in both time and value, so the small bounces come first.
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                     : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only by a value that is none of the enumerators, which then behaves as linear.
  return t;
}

double EvaluateEase(Ease ease, double t) {
  // The shared third argument needs a different default for elastic eases than for back eases, so
  // the family is worked out first.
  const bool elastic =
      ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  return EvaluateEase(ease, t,
                      elastic ? EaseDefaults::kElasticAmplitude : EaseDefaults::kBackOvershoot,
                      EaseDefaults::kElasticPeriod);
}

std::string_view ToString(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace engine
