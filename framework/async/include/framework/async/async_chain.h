#pragma once

// AsyncChain: a queue of steps run by the planner once per frame; a step is a group of commands
// that run side by side. A chain is itself an AsyncState: flows await it, and the planner raises
// its onComplete when its last step is done. Made by Planner::Chain() (planner.h).
//
// Every builder returns the chain, so calls string together:
//   Planner::Chain()->AddAction(Show)->JoinTimeout(0.5f)->AddAction(Hide);
// "Add" appends a new step; "Join" adds the command to the last queued step (a new step when
// nothing is queued: a join never reaches the running step).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/routine.h"
#include "engine/runtime/task.h"
#include "framework/async/async_state.h"
#include "framework/async/command_attributes.h"
#include "framework/async/internal/async_commands.h"
#include "framework/async/internal/async_commands_queue.h"

namespace Zarn::Core::Asyncs {

namespace Internal {
class PlannerSynchronizationContext;
}

class AsyncChain : public AsyncState {
 public:
  using Ptr = std::shared_ptr<AsyncChain>;

  // A chain is advanced only by the planner.
  void Update() override {}
  // Terminates the running step's states, drops the queued steps (running their InvokeOnTerminate
  // actions) and lets the chain end at the next pass that reaches it.
  void Terminate() override;

  const std::string& id() const { return _id; }
  Internal::AsyncLayer layer() const { return _layer; }

  Ptr AddAction(std::function<void()> action,
                CommandAttributes attributes = CommandAttributes::None) {
    return AddCommand(MakeAction<>(std::move(action), attributes));
  }
  template <class T>
  Ptr AddAction(std::type_identity_t<std::function<void(T)>> action, T args,
                CommandAttributes attributes = CommandAttributes::None) {
    return AddCommand(MakeAction<T>(std::move(action), attributes, std::move(args)));
  }
  template <class T1, class T2>
  Ptr AddAction(std::type_identity_t<std::function<void(T1, T2)>> action, T1 args1, T2 args2,
                CommandAttributes attributes = CommandAttributes::None) {
    return AddCommand(
        MakeAction<T1, T2>(std::move(action), attributes, std::move(args1), std::move(args2)));
  }
  template <class T1, class T2, class T3>
  Ptr AddAction(std::type_identity_t<std::function<void(T1, T2, T3)>> action, T1 args1, T2 args2,
                T3 args3, CommandAttributes attributes = CommandAttributes::None) {
    return AddCommand(MakeAction<T1, T2, T3>(std::move(action), attributes, std::move(args1),
                                             std::move(args2), std::move(args3)));
  }

  // A factory of the step's state, called when the step starts (with the stored arguments).
  template <class... Args>
  requires(sizeof...(Args) <= 3) Ptr
      AddFunc(std::type_identity_t<std::function<std::shared_ptr<AsyncState>(Args...)>> action,
              Args... args) {
    return AddCommand(std::make_shared<Internal::AsyncCommandFunc<Args...>>(std::move(action),
                                                                            std::move(args)...));
  }
  template <class... Args>
  requires(sizeof...(Args) <= 2) Ptr
      JoinFunc(std::type_identity_t<std::function<std::shared_ptr<AsyncState>(Args...)>> action,
               Args... args) {
    return JoinCommand(std::make_shared<Internal::AsyncCommandFunc<Args...>>(std::move(action),
                                                                             std::move(args)...));
  }

  // A factory of a task; the step's state completes with the task, whatever its outcome.
  template <class... Args>
  requires(sizeof...(Args) <= 3) Ptr
      AddTask(std::type_identity_t<std::function<engine::Task<>(Args...)>> command, Args... args) {
    return AddCommand(std::make_shared<Internal::AsyncCommandTask<Args...>>(std::move(command),
                                                                            std::move(args)...));
  }
  template <class... Args>
  requires(sizeof...(Args) <= 3) Ptr
      JoinTask(std::type_identity_t<std::function<engine::Task<>(Args...)>> command, Args... args) {
    return JoinCommand(std::make_shared<Internal::AsyncCommandTask<Args...>>(std::move(command),
                                                                             std::move(args)...));
  }

  Ptr AddTimeout(float time) { return AddState(AsyncState::FromTimer(time)); }
  Ptr JoinTimeout(float time) { return JoinState(AsyncState::FromTimer(time)); }

  Ptr AddAwait(std::function<void(AsyncStateInfo&)> awaitFunc) {
    return AddState(AsyncState::FromAwait(std::move(awaitFunc)));
  }
  template <class T>
  Ptr AddAwait(std::type_identity_t<std::function<void(T, AsyncStateInfo&)>> awaitFunc, T args) {
    return AddState(AsyncState::FromAwait<T>(std::move(awaitFunc), std::move(args)));
  }
  Ptr JoinAwait(std::function<void(AsyncStateInfo&)> awaitFunc) {
    return JoinState(AsyncState::FromAwait(std::move(awaitFunc)));
  }

  Ptr AddAsyncOperation(std::function<OperationDone()> asyncFunc) {
    return AddState(AsyncState::FromAsyncOperation(std::move(asyncFunc)));
  }
  template <class T>
  Ptr AddAsyncOperation(std::type_identity_t<std::function<OperationDone(T)>> asyncFunc, T args) {
    return AddState(AsyncState::FromAsyncOperation<T>(std::move(asyncFunc), std::move(args)));
  }
  Ptr JoinAsyncOperation(std::function<OperationDone()> asyncFunc) {
    return JoinState(AsyncState::FromAsyncOperation(std::move(asyncFunc)));
  }
  template <class T>
  Ptr JoinAsyncOperation(std::type_identity_t<std::function<OperationDone(T)>> asyncFunc, T args) {
    return JoinState(AsyncState::FromAsyncOperation<T>(std::move(asyncFunc), std::move(args)));
  }

  Ptr AddEmpty() { return AddState(AsyncState::Empty()); }
  Ptr AddNever() { return AddState(AsyncState::Never()); }

  Ptr AddRoutine(RoutineEnumerator routine);
  Ptr AddRoutine(engine::Wait::EndOfFrameWait wait);
  template <engine::AsyncOperation Operation>
  Ptr AddRoutine(Operation operation) {
    return AddRoutineOperation(PollOperation(std::move(operation)));
  }

  Ptr WithId(std::string id) {
    _id = std::move(id);
    return Self();
  }
  // Moves the chain to the cut-scene layer (which can be paused and terminated as a group).
  Ptr AsCutScene();

  // Framework side: a command as a new step, or joined to the last queued one.
  Ptr AddCommand(std::shared_ptr<Internal::AsyncCommand> command);
  Ptr JoinCommand(std::shared_ptr<Internal::AsyncCommand> command);

 protected:
  explicit AsyncChain(Internal::PlannerSynchronizationContext* context) : _context(context) {}
  void SetLoadingLayer();

 private:
  friend class Internal::PlannerSynchronizationContext;

  template <class... Args>
  static std::shared_ptr<Internal::AsyncCommand> MakeAction(std::function<void(Args...)> action,
                                                            CommandAttributes attributes,
                                                            Args... args) {
    return std::make_shared<Internal::AsyncCommandAction<Args...>>(std::move(action), attributes,
                                                                   std::move(args)...);
  }

  Ptr Self() { return std::static_pointer_cast<AsyncChain>(shared_from_this()); }
  Ptr AddState(std::shared_ptr<AsyncState> state);
  Ptr JoinState(std::shared_ptr<AsyncState> state);
  // A chain as a step of this one.
  Ptr AddChain(const Ptr& chain);
  Ptr AddRoutineOperation(OperationDone operation);
  void ChangeLayer(Internal::AsyncLayer layer);

  // One pass of the planner over this chain: runs steps until one is still running.
  Internal::AsyncCommandResult UpdateChain();
  static Internal::AsyncCommandResult StartStep(Internal::AsyncCommandCollection& step);
  static Internal::AsyncCommandResult UpdateStep(Internal::AsyncCommandCollection& step);
  static void ReportCompleted(Internal::AsyncCommandCollection& step);
  void MarkComplete(bool complete) { SetComplete(complete); }

  Internal::PlannerSynchronizationContext*
      _context;  // the planner state that made it; null once dropped
  std::shared_ptr<Internal::AsyncCommandCollection> _actualCommand;
  Internal::AsyncCommandsQueue _commands;
  Internal::AsyncLayer _layer = Internal::AsyncLayer::Game;
  std::string _id;
};

namespace Internal {

// The class of every chain the planner makes.
class AsyncChainInternal final : public AsyncChain {
 public:
  explicit AsyncChainInternal(PlannerSynchronizationContext* context) : AsyncChain(context) {}
  void SetAsLoadingLayer() { SetLoadingLayer(); }
};

class AsyncChainInternalExtensions {
 public:
  // Moves a chain made by the planner to the loading layer; null for no chain (or another kind).
  static AsyncChain::Ptr AsLoading(const AsyncChain::Ptr& chain) {
    const auto made = std::dynamic_pointer_cast<AsyncChainInternal>(chain);
    if (!made) return nullptr;
    made->SetAsLoadingLayer();
    return chain;
  }
};

}  // namespace Internal
}  // namespace Zarn::Core::Asyncs
