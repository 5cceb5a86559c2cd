#include <exception>
#include <memory>
#include <vector>

#include "engine/assets/load_handle.h"
#include "engine/log/log.h"

namespace engine::detail {

void LoadState::Finish(const std::shared_ptr<LoadState>& state) {
  if (state->done) return;
  state->done = true;
  state->progress = 1.0f;
  // Each list runs once and is dropped, so nothing its handlers capture outlives the load. A
  // throwing handler is logged; the other lists still run.
  std::vector<std::unique_ptr<Listeners>> lists = std::move(state->listeners);
  state->listeners.clear();
  for (const auto& list : lists) {
    try {
      list->Raise(state);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine::detail
