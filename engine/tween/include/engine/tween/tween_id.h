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
  TweenId(int value) : value_(value) {}                       // NOLINT: ids read as values
  TweenId(std::string value) : value_(std::move(value)) {}    // NOLINT
  TweenId(const char* value) : value_(std::string(value)) {}  // NOLINT
  TweenId(const void* key) : value_(key) {}                   // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(value_); }
  std::size_t Hash() const { return std::hash<decltype(value_)>{}(value_); }

  // Equal ids of the same kind; the empty id equals nothing, not even itself.
  friend bool operator==(const TweenId& a, const TweenId& b) {
    return !a.empty() && a.value_ == b.value_;
  }

 private:
  std::variant<std::monostate, int, std::string, const void*> value_;
};

}  // namespace engine
