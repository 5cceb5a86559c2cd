#pragma once

#include <stdexcept>

namespace engine {

// A misuse of the reflection data: a duplicate name while describing a type, a clash in the
// registry, or a message argument of the wrong kind.
class ReflectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
