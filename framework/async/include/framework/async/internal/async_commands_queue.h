#pragma once

// One step of a chain (commands that run side by side) and the queue of steps not yet started.

#include <cstddef>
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

// The steps still to run, first in first out. A vector read from a moving head: most chains
// hold a step or two, and a chain is small, so many thousands of them stay close in memory.
class AsyncCommandsQueue {
 public:
  void Enqueue(std::shared_ptr<AsyncCommandCollection> step) {
    _last = step;
    _steps.push_back(std::move(step));
  }
  std::shared_ptr<AsyncCommandCollection> Dequeue() {
    std::shared_ptr<AsyncCommandCollection> step = std::move(_steps[_head++]);
    if (_head == _steps.size()) {
      _steps.clear();
      _head = 0;
      _last.reset();
    } else if (_head >= kCompactAt && _head * 2 >= _steps.size()) {
      // A chain that keeps adding steps as it runs never empties: the taken ones go.
      _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(_head));
      _head = 0;
    }
    return step;
  }
  void Clear() {
    _steps.clear();
    _head = 0;
    _last.reset();
  }
  // The step most recently enqueued, while the queue is not empty.
  const std::shared_ptr<AsyncCommandCollection>& Last() const { return _last; }
  std::size_t Count() const { return _steps.size() - _head; }

 private:
  static constexpr std::size_t kCompactAt = 16;

  std::vector<std::shared_ptr<AsyncCommandCollection>> _steps;
  std::size_t _head = 0;  // the first step not taken yet
  std::shared_ptr<AsyncCommandCollection> _last;
};

}  // namespace Zarn::Core::Asyncs::Internal
