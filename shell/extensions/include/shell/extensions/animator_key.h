#pragma once

// The animator parameter and state names of windows, and their hashes.

#include <cstdint>
#include <string>

namespace TuffinWickley::Helpers {

enum class AnimatorKey : std::int32_t {
  None = 0,
  Hided = 1,
  Showing = 2,
  Showed = 3,
  Hiding = 4,
  IsShowed = 5,
};

namespace AnimatorHelper {

// The member's name ("Showed"); a value that names no member as its number.
std::string GetKey(AnimatorKey animatorKey);

// The animator hashes of "Showed", "Hided" and "IsShowed".
int Showed();
int Hided();
int IsShowed();

}  // namespace AnimatorHelper
}  // namespace TuffinWickley::Helpers
