/*
 * Sums the lengths of a path's segments.
 */
#include "shell/extensions/path_util.h"

namespace TuffinWickley::Utils::PathUtil {

float TotalMagnitude(std::span<const engine::Vec3> vectorArray) {
  float total = 0.0f;
  // Starts at 1 so that each point has a predecessor.
  for (std::size_t i = 1; i < vectorArray.size(); ++i) {
    total += engine::Vec3::Distance(vectorArray[i - 1], vectorArray[i]);
  }
  return total;
}

}  // namespace TuffinWickley::Utils::PathUtil
