#pragma once

#include <stdexcept>

namespace engine {

// A controller or clip that cannot be used: bad content, an unknown state or parameter in a
// transition, a behaviour type that is not registered. The message names the file and the key.
class AnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
