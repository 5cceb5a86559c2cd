#pragma once

#include <string>
#include <vector>

#include "engine/animation/property_curve.h"
#include "engine/reflect/message.h"

namespace engine {

// A named call a clip makes when its time passes `time` (seconds): the message handler
// `function` of every component of the animator's object that has one, with `argument`.
struct ClipEvent {
  float time = 0.0f;
  std::string function;
  MessageArgument argument;  // nothing, a text, an int or a float
};

// Authored animation data: how long it lasts, whether it loops, its events (sorted by time)
// and its property curves. Shared by every state and animator that plays it.
struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<ClipEvent> events;
  std::vector<PropertyCurve> curves;
};

}  // namespace engine
