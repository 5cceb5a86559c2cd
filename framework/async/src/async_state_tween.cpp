#include "framework/async/internal/async_state_tween.h"

#include <utility>

#include "engine/tween/tweens.h"

namespace Zarn::Core::Asyncs::Internal {

AsyncStateTween::AsyncStateTween(engine::TweenHandle tween) : _tween(std::move(tween)) {
  _tween.Pause();
}

void AsyncStateTween::Terminate() {
  if (!_tween.IsActive()) return;
  engine::Tweens::Kill(_tween.id());
  // A tween without an id is not reached by the kill above; a terminated step must still stop it.
  _tween.Kill();
}

}  // namespace Zarn::Core::Asyncs::Internal
