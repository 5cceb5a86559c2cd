#pragma once

// The bridge behind TweenPromiseExtension::ToPromise: a promise that completes when the tween
// completes or is killed (whichever comes first), inside the tween engine's callback. Terminating
// the promise kills, without completing them, the tween and the tweens under its id.
//
// The tween's callback chains hold the bridge while it waits; the game's own callbacks on the
// tween stay where they are and run before the bridge's.

#include <memory>
#include <optional>

#include "engine/tween/tween_handle.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

class TweenCompletionSource : public std::enable_shared_from_this<TweenCompletionSource> {
 public:
  // A tween that is already gone or complete would never call back: its promise completes at once.
  static std::shared_ptr<TweenCompletionSource> Create(engine::TweenHandle tween);

  const Promise<>& promise() const { return _promise; }

 private:
  TweenCompletionSource() = default;

  void OnComplete();
  void OnTerminate();
  void Unhook(const engine::TweenHandle& tween);

  std::optional<engine::TweenHandle> _tween;  // cleared once the tween has completed or been killed
  Promise<> _promise = Promise<>::Create();
};

}  // namespace Zarn::Core::Asyncs
