#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A malformed composite format or number format, or an index without an argument.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
