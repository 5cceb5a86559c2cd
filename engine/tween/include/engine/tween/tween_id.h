#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What tweens are registered under so they can be found and killed together: an int, a string
// or a pointer used as a key. The empty id matches nothing.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int value) : _value(value) {}                       // NOLINT: ids read as values
  TweenId(std::string value) : _value(std::move(value)) {}    // NOLINT
  TweenId(const char* value) : _value(std::string(value)) {}  // NOLINT
  TweenId(const void* key) : _value(key) {}                   // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(_value); }
  std::size_t Hash() const { return std::hash<decltype(_value)>{}(_value); }

  // Equal ids of the same kind; the empty id equals nothing, not even itself.
  friend bool operator==(const TweenId& a, const TweenId& b) {
    return !a.empty() && a._value == b._value;
  }

 private:
  std::variant<std::monostate, int, std::string, const void*> _value;
};

}  // namespace engine
