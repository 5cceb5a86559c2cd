#pragma once

#include <functional>
#include <string>
#include <variant>

namespace engine {

// The parameter a named message handler takes: none, or one text, integer or float.
enum class MessageParameter : unsigned char { None, String, Int, Float };

// The argument a caller passes with a message. std::monostate means "no argument"; a handler
// that takes a parameter then receives the parameter type's default value.
using MessageArgument = std::variant<std::monostate, std::string, int, float>;

// A named method of a described type that animation events and content-bound UI events call.
struct MessageHandler {
  std::string name;
  MessageParameter parameter = MessageParameter::None;
  // Calls the method on `object`, which points at the type that declared the handler.
  std::function<void(void* object, const MessageArgument& argument)> invoke;
};

}  // namespace engine
