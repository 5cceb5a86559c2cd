#pragma once

// The log context of an engine object: the line it shows ("<Type> '<name>' (id N)") after the
// message, so a line about one object says which one, even once that object is destroyed.
//   engine::Log::Error("TemplatePoolRuntime: bastard instance", engine::LogContextOf(copy));

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"

namespace engine {

inline LogContext LogContextOf(const Object& object) {
  return LogContext{std::string(object.typeName()) + " '" + object.name() + "' (id " +
                    std::to_string(object.id()) + ")"};
}

// Also for a ref whose object is gone; an empty context for a ref never set.
template <class T>
LogContext LogContextOf(const Ref<T>& ref) {
  return LogContext{ref.Describe()};
}

}  // namespace engine
