#pragma once

// Tweens in flows: as a promise (ToPromise, the usual way) or awaited directly (GetAwaiter).

#include <memory>

#include "engine/tween/tween_handle.h"
#include "framework/async/bridges/tween/tween_awaiter.h"
#include "framework/async/bridges/tween/tween_completion_source.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

class TweenPromiseExtension {
 public:
  // Completes when the tween completes or is killed; terminating it kills the tween.
  static Promise<> ToPromise(engine::TweenHandle tween) {
    return TweenCompletionSource::Create(tween)->promise();
  }
  // Waits on the tween with nobody waiting on the wait.
  static void Forget(engine::TweenHandle tween);
};

class TweenExtensions {
 public:
  static std::shared_ptr<TweenAwaiter> GetAwaiter(engine::TweenHandle tween) {
    return TweenAwaiter::Create(tween);
  }
};

}  // namespace Zarn::Core::Asyncs
