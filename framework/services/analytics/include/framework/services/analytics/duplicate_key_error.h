#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Zarn::Analytics {

// A name added twice to a dictionary of the pipeline (event parameters, user identifiers).
class DuplicateKeyError : public std::invalid_argument {
 public:
  explicit DuplicateKeyError(std::string_view key)
      : std::invalid_argument("An item with the same key has already been added. Key: " +
                              std::string(key)),
        _key(key) {}

  const std::string& key() const { return _key; }

 private:
  std::string _key;
};

}  // namespace Zarn::Analytics
