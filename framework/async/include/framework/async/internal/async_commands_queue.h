#pragma once

// One step of a chain (commands that run side by side) and the queue of steps not yet started.

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace Zarn::Core::Asyncs::Internal {

class AsyncCommand;

// Commands are shared so that a command running a callback stays alive if that callback
// terminates its own chain and the step is emptied under it.
class AsyncCommandCollection {
 public:
  std::vector<std::shared_ptr<AsyncCommand>> commands;
  bool isComplete() const { return commands.empty(); }
  // Removes that command, wherever it is now; nothing when it is gone already.
  void Remove(const AsyncCommand& command);
};

class AsyncCommandsQueue {
 public:
  void Enqueue(std::shared_ptr<AsyncCommandCollection> step) {
    _last = step;
    _commands.push_back(std::move(step));
  }
  std::shared_ptr<AsyncCommandCollection> Dequeue() {
    std::shared_ptr<AsyncCommandCollection> step = std::move(_commands.front());
    _commands.pop_front();
    if (_commands.empty()) _last.reset();
    return step;
  }
  void Clear() {
    _commands.clear();
    _last.reset();
  }
  // The step most recently enqueued, while the queue is not empty.
  const std::shared_ptr<AsyncCommandCollection>& Last() const { return _last; }
  std::size_t Count() const { return _commands.size(); }

 private:
  std::deque<std::shared_ptr<AsyncCommandCollection>> _commands;
  std::shared_ptr<AsyncCommandCollection> _last;
};

}  // namespace Zarn::Core::Asyncs::Internal
