#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {

enum class KeyInterpolation : unsigned char {
  Step,     // holds each key's value until the next key
  Linear,   // straight lines between keys
  Hermite,  // cubic between keys, shaped by each key's tangents (value per second)
};

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// Evaluates keys sorted by time. Before the first key the first value holds, after the last
// key the last value; no keys give 0.
float EvaluateKeys(std::span<const Keyframe> keys, KeyInterpolation interpolation, float time);

// One animated property of a clip: `property` of the object at `path` below the animator's
// object ("" is the animator's own object, "Body/Head" a descendant).
//
// Properties: "active", "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.z", and any
// float, double, int or bool field a registered component type describes, written
// "<Type>.<field>", where <Type> is the registered full name or its last dotted part
// ("Engine.CanvasGroup.alpha" or "CanvasGroup.alpha"). Vector and colour fields take a component:
// "SpriteRenderer.color.a", "Mover.offset.x". Bools and "active" are true from 0.5 up; ints round.
struct PropertyCurve {
  std::string path;
  std::string property;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Keyframe> keys;  // sorted by time

  float Evaluate(float time) const { return EvaluateKeys(keys, interpolation, time); }
};

}  // namespace engine
