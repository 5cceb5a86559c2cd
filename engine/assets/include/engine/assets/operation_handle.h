#pragma once

// A handle on an asynchronous engine operation: a scene load or unload, an unload of unused
// assets. Handles are cheap to copy and share one operation; a routine can wait on one
// (co_await handle) and the framework turns one into a promise (isDone, progress, Completed).

#include <memory>
#include <string>

#include "engine/core/event/event.h"

namespace engine {

namespace detail {
struct OperationState;
}

class OperationHandle {
 public:
  // `Completed += handler` runs the handler, with a handle on the operation, in the frame the
  // operation finishes; a handler added to a finished operation runs at once, inside the call.
  class CompletedEvent {
   public:
    CompletedEvent& operator+=(Delegate<void(OperationHandle&)> handler);
    CompletedEvent& operator-=(const Delegate<void(OperationHandle&)>& handler);

   private:
    friend class OperationHandle;
    explicit CompletedEvent(OperationHandle& owner) : _owner(&owner) {}
    OperationHandle* _owner;
  };

  // An empty handle: not valid, never done.
  OperationHandle() : Completed(*this) {}
  OperationHandle(const OperationHandle& other) : Completed(*this), _state(other._state) {}
  OperationHandle& operator=(const OperationHandle& other) {
    _state = other._state;
    return *this;
  }
  ~OperationHandle() = default;

  bool IsValid() const { return _state != nullptr; }
  bool isDone() const;
  // 0 to 1; 1 once done. A scene load waiting for activation stays at 0.9.
  float progress() const;
  // Scene loads: the higher priority is activated first among those ready in the same frame.
  int priority() const;
  void SetPriority(int priority);
  // Scene loads: while false, a load that is ready waits (at progress 0.9) instead of activating.
  bool allowSceneActivation() const;
  void SetAllowSceneActivation(bool allow);
  // Why the operation ended without doing its work (a scene that could not be loaded); empty
  // when it succeeded or is still running.
  const std::string& error() const;

  friend bool operator==(const OperationHandle& a, const OperationHandle& b) {
    return a._state == b._state;
  }

  CompletedEvent Completed;

  // For the modules that run operations.
  static OperationHandle Make();
  void SetProgress(float progress);
  // Marks the operation done (with `error` when it failed) and raises Completed.
  void Finish(std::string error = {});

 private:
  std::shared_ptr<detail::OperationState> _state;
};

}  // namespace engine
