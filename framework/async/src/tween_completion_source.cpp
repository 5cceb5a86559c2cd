#include "framework/async/tween_completion_source.h"

#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/tween/tweens.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<TweenCompletionSource> TweenCompletionSource::Create(engine::TweenHandle tween) {
  std::shared_ptr<TweenCompletionSource> source(new TweenCompletionSource());
  if (!tween.IsActive() || tween.IsComplete()) {
    source->_promise.SetResult();
    return source;
  }
  source->_tween = tween;
  const engine::Delegate<void()> onComplete =
      engine::Bind(source, &TweenCompletionSource::OnComplete);
  tween.onComplete() += onComplete;
  tween.onKill() += onComplete;
  // Weak: the promise must not keep its own bridge alive.
  std::weak_ptr<TweenCompletionSource> weak = source;
  source->_promise.terminate() += engine::Lambda([weak] {
    if (const auto alive = weak.lock()) alive->OnTerminate();
  });
  return source;
}

void TweenCompletionSource::Unhook(const engine::TweenHandle& tween) {
  const engine::Delegate<void()> onComplete =
      engine::Bind(shared_from_this(), &TweenCompletionSource::OnComplete);
  tween.onComplete() -= onComplete;
  tween.onKill() -= onComplete;
}

void TweenCompletionSource::OnComplete() {
  if (!_tween) return;
  const std::shared_ptr<TweenCompletionSource> self =
      shared_from_this();  // the tween held the last reference
  const engine::TweenHandle tween = *std::exchange(_tween, std::nullopt);
  Unhook(tween);
  _promise.SetResult();  // awaiting flows resume here, inside the tween's callback
}

void TweenCompletionSource::OnTerminate() {
  if (!_tween) return;
  const engine::TweenHandle tween = *_tween;
  Unhook(tween);  // the kill below must not complete the promise
  engine::Tweens::Kill(tween.id());
  tween.Kill();
}

}  // namespace Zarn::Core::Asyncs
