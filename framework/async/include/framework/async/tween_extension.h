/*
 * Turns tween factories into chain commands. The factory and its arguments are stored when the
 * step is queued, and the chain's start of that step calls the factory and wraps the tween in an
 * AsyncStateTween, whose constructor pauses it.
 */
#pragma once

// Tween steps of a chain: the factory makes the tween when its step starts; the step ends when the
// tween stops playing or is killed.

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/tween/tween_handle.h"
#include "framework/async/async_chain.h"
#include "framework/async/internal/async_commands.h"
#include "framework/async/internal/async_state_tween.h"

namespace Zarn::Core::Asyncs {

namespace Internal {

template <class... Args>
class AsyncCommandTween final : public AsyncCommand {
 public:
  AsyncCommandTween(std::function<engine::TweenHandle(Args...)> command, Args... args)
      : _command(std::move(command)), _args(std::move(args)...) {}
  std::shared_ptr<AsyncState> CallStart() override {
    // The stored arguments are passed as lvalues, so the factory gets copies and the tuple stays
    // intact. An exception from the factory reaches the chain, which logs it and drops this
    // command from the step.
    return std::make_shared<AsyncStateTween>(std::apply(_command, _args));
  }

 private:
  std::function<engine::TweenHandle(Args...)> _command;
  std::tuple<Args...> _args;
};

}  // namespace Internal

class TweenExtension {
 public:
  // type_identity_t keeps the factory out of template deduction, so a lambda converts to
  // std::function: a trailing 2.0f alone makes Args = {float}.
  template <class... Args>
  requires(sizeof...(Args) <= 3) static AsyncChain::Ptr
      AddTween(const AsyncChain::Ptr& chain,
               std::type_identity_t<std::function<engine::TweenHandle(Args...)>> command,
               Args... args) {
    return chain->AddCommand(std::make_shared<Internal::AsyncCommandTween<Args...>>(
        std::move(command), std::move(args)...));
  }
  template <class... Args>
  requires(sizeof...(Args) <= 3) static AsyncChain::Ptr
      JoinTween(const AsyncChain::Ptr& chain,
                std::type_identity_t<std::function<engine::TweenHandle(Args...)>> command,
                Args... args) {
    return chain->JoinCommand(std::make_shared<Internal::AsyncCommandTween<Args...>>(
        std::move(command), std::move(args)...));
  }
};

}  // namespace Zarn::Core::Asyncs
