/*
 * Gives animator keys their text names and hashes three of those names. The hashes are taken from
 * GetKey at each call, so the spelling in its switch decides what the animator has to match.
 */
#include "shell/extensions/animator_key.h"

#include "engine/animation/animator.h"

namespace TuffinWickley::Helpers::AnimatorHelper {

std::string GetKey(AnimatorKey animatorKey) {
  switch (animatorKey) {
    case AnimatorKey::None:
      return "None";
    case AnimatorKey::Hided:
      return "Hided";
    case AnimatorKey::Showing:
      return "Showing";
    case AnimatorKey::Showed:
      return "Showed";
    case AnimatorKey::Hiding:
      return "Hiding";
    case AnimatorKey::IsShowed:
      return "IsShowed";
  }
  // Reached by a value cast from a number outside the enum; 7, for instance, gives "7".
  return std::to_string(static_cast<std::int32_t>(animatorKey));
}

int Showed() { return engine::Animator::StringToHash(GetKey(AnimatorKey::Showed)); }
int Hided() { return engine::Animator::StringToHash(GetKey(AnimatorKey::Hided)); }
int IsShowed() { return engine::Animator::StringToHash(GetKey(AnimatorKey::IsShowed)); }

}  // namespace TuffinWickley::Helpers::AnimatorHelper
