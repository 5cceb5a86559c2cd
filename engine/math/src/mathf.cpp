/*
 * Moves a value towards a target as a damped spring, picks the smallest or largest element of a
 * list, and rounds integers up to a power of two. The spring keeps its state in the caller's
 * velocity reference, so the same variable has to be passed back on the next step. The list
 * overloads share one template and differ in element type and comparison.
 */
#include "engine/math/mathf.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // Critically damped spring, integrated with a cubic approximation of exp(-omega * dt).
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float originalTarget = target;
  // Limits the gap the spring sees, not the step itself: with maxSpeed 1, smoothTime 1 and a gap
  // of 100, change is cut to -1 and the working target becomes 1. The overshoot test below
  // therefore needs originalTarget.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Landing past the target would oscillate: stop on it instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

namespace {

template <typename T, typename Better>
T Pick(std::span<const T> values, Better better) {
  if (values.empty()) return T{};
  T best = values.front();
  for (const T value : values.subspan(1)) {
    if (better(value, best)) best = value;
  }
  return best;
}

}  // namespace

float Min(std::span<const float> values) {
  return Pick(values, [](float a, float b) { return a < b; });
}
float Max(std::span<const float> values) {
  return Pick(values, [](float a, float b) { return a > b; });
}
int Min(std::span<const int> values) {
  return Pick(values, [](int a, int b) { return a < b; });
}
int Max(std::span<const int> values) {
  return Pick(values, [](int a, int b) { return a > b; });
}

int NextPowerOfTwo(int value) {
  // 1 << 30 is the largest power of two an int holds; for a larger value the doubling loop would
  // overflow.
  if (value <= 0 || value > (1 << 30)) return 0;
  int power = 1;
  while (power < value) power <<= 1;
  return power;
}

}  // namespace engine::Mathf
