#pragma once

#include <string_view>

namespace engine {

// What an animator reports about the state a layer plays. Hashes come from
// Animator::StringToHash: the full path is "Layer.Sub.State", the short name "State".
// A layer without a state reports all zeros.
struct AnimatorStateInfo {
  int fullPathHash = 0;
  int shortNameHash = 0;
  int tagHash = 0;
  // Time in the state over its length: 0 at entry (or the cycle offset), 1 at the end of the
  // first pass, and on past 1 (2.5 is halfway through the third loop).
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds
  float speed = 0.0f;   // the state's speed times its speed parameter
  bool loop = false;

  // Matches the full path or the short name.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

}  // namespace engine
