#pragma once

#include <stdexcept>

namespace engine {

// Content that cannot be loaded: a file that is not JSON or is too large, an unknown type or
// field, a value of the wrong shape, a reference to an address the catalog does not have. The
// message names the file and the place in it ("menu.scene.json: objects[0].components[1].fields:
// unknown field 'speeed'"), or the address.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
