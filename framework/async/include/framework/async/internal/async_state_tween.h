#pragma once

#include "engine/tween/tween_handle.h"
#include "framework/async/async_state.h"

namespace Zarn::Core::Asyncs::Internal {

// Runs a tween as a step: paused when made, so a tween for a later step waits for its step, played
// at Start, complete once it stops playing or is gone.
class AsyncStateTween final : public AsyncState {
 public:
  explicit AsyncStateTween(engine::TweenHandle tween);

  void Start() override { _tween.Play(); }
  void Update() override { SetComplete(!_tween.IsActive() || !_tween.IsPlaying()); }
  // Kills, without completing, the tweens under the tween's id and the tween itself.
  void Terminate() override;

 private:
  engine::TweenHandle _tween;
};

}  // namespace Zarn::Core::Asyncs::Internal
