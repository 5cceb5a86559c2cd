#pragma once

#include <stdexcept>

namespace engine {

// The error a cancelled task carries; awaiting or reading the result of a cancelled task throws it.
// A task coroutine that lets one escape ends cancelled rather than faulted.
class TaskCanceledError : public std::runtime_error {
 public:
  TaskCanceledError() : std::runtime_error("A task was canceled.") {}
  using std::runtime_error::runtime_error;
};

}  // namespace engine
