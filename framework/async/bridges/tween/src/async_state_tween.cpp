#include "framework/async/bridges/tween/internal/async_state_tween.h"

#include <utility>

#include "engine/tween/tweens.h"

namespace Zarn::Core::Asyncs::Internal {

AsyncStateTween::AsyncStateTween(engine::TweenHandle tween) : tween_(std::move(tween)) {
  tween_.Pause();
}

void AsyncStateTween::Terminate() {
  if (!tween_.IsActive()) return;
  engine::Tweens::Kill(tween_.id());
  // A tween without an id is not reached by the kill above; a terminated step must still stop it.
  tween_.Kill();
}

}  // namespace Zarn::Core::Asyncs::Internal
