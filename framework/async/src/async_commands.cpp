#include "framework/async/internal/async_commands.h"

#include <algorithm>
#include <exception>
#include <string>

#include "framework/async/internal/async_commands_queue.h"
#include "framework/async/planner.h"

namespace Zarn::Core::Asyncs::Internal {

void AsyncCommandCollection::Remove(const AsyncCommand& command) {
  const auto found = std::find_if(
      commands.begin(), commands.end(),
      [&command](const std::shared_ptr<AsyncCommand>& c) { return c.get() == &command; });
  if (found != commands.end()) commands.erase(found);
}

void AsyncCommand::ReportChainTerminated() {
  if (HasAttribute(attributes, CommandAttributes::InvokeOnTerminate)) {
    CallStart();  // the action runs; its state is neither started nor kept
  } else if (state) {
    state->ReportTerminate();
  }
}

void AsyncCommand::Start() {
  std::shared_ptr<AsyncState> made = CallStart();
  // A command that gives no state waits for an empty planner chain instead, one pass later.
  if (!made) made = Planner::Empty();
  state = made;
  made->Start();
}

}  // namespace Zarn::Core::Asyncs::Internal
