#pragma once

#include <stdexcept>

namespace engine {

// Text given to the JSON utility that is not JSON, or not a JSON object. The message names the
// position only, never the text itself, since stored records hold user data.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
