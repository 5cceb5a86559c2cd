#include "engine/tween/ease.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EaseCase {
  Ease ease;
  double atHalf;  // worked out by hand from the curve's formula
};

// Every curve starts at 0 and ends at 1; the middle tells the curves apart.
TEST(EaseTest, EachCurveAtStartMiddleAndEnd) {
  const double s = 1.70158;
  const EaseCase cases[] = {
      {Ease::Linear, 0.5},
      {Ease::InSine, 1.0 - std::cos(M_PI / 4.0)},
      {Ease::OutSine, std::sin(M_PI / 4.0)},
      {Ease::InOutSine, 0.5},
      {Ease::InQuad, 0.25},
      {Ease::OutQuad, 0.75},
      {Ease::InOutQuad, 0.5},
      {Ease::InCubic, 0.125},
      {Ease::OutCubic, 0.875},
      {Ease::InOutCubic, 0.5},
      {Ease::InQuart, 0.0625},
      {Ease::OutQuart, 0.9375},
      {Ease::InOutQuart, 0.5},
      {Ease::InExpo, 0.03125},
      {Ease::OutExpo, 0.96875},
      {Ease::InOutExpo, 0.5},
      {Ease::InCirc, 1.0 - std::sqrt(0.75)},
      {Ease::OutCirc, std::sqrt(0.75)},
      {Ease::InOutCirc, 0.5},
      {Ease::InBack, (s + 1.0) / 8.0 - s / 4.0},
      {Ease::OutBack, 1.0 - (s + 1.0) / 8.0 + s / 4.0},
      {Ease::InOutBack, 0.5},
      // Amplitude 1, period 0.3: the phase lands on sin = 0.5 at the middle.
      {Ease::InElastic, -0.015625},
      {Ease::OutElastic, 1.015625},
      {Ease::InOutElastic, 0.5},
      // The 7.5625 curve's second arc at 0.5: 7.5625 x (0.5 - 1.5 / 2.75)^2 + 0.75.
      {Ease::InBounce, 1.0 - 0.765625},
      {Ease::OutBounce, 0.765625},
      {Ease::InOutBounce, 0.5},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(ToString(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5), c.atHalf, 1e-9);
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0), 1.0, 1e-9);
  }
}

TEST(EaseTest, OvershootAndElasticShapeCanBeGiven) {
  // No overshoot: Back is a plain cubic.
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5, 0.0, 0.3), EvaluateEase(Ease::OutCubic, 0.5), 1e-12);
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5, 0.0, 0.3), EvaluateEase(Ease::InCubic, 0.5), 1e-12);
  // An amplitude below 1 counts as 1, so the curve still meets its end points.
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5, 0.2, 0.3), 1.015625, 1e-9);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 1.0, 3.0, 0.5), 1.0, 1e-12);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.3), 0.875, 1e-9);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.3, 1.0, 0.6), 1.125, 1e-9);
}

}  // namespace
}  // namespace engine
