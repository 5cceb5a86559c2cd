#include "framework/async/bridges/tween/tween_completion_source.h"

#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/tween/tweens.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<TweenCompletionSource> TweenCompletionSource::Create(engine::TweenHandle tween) {
  std::shared_ptr<TweenCompletionSource> source(new TweenCompletionSource());
  if (!tween.IsActive() || tween.IsComplete()) {
    source->promise_.SetResult();
    return source;
  }
  source->tween_ = tween;
  const engine::Delegate<void()> onComplete =
      engine::Bind(source, &TweenCompletionSource::OnComplete);
  tween.onComplete() += onComplete;
  tween.onKill() += onComplete;
  // Weak: the promise must not keep its own bridge alive.
  std::weak_ptr<TweenCompletionSource> weak = source;
  source->promise_.terminate() += engine::Lambda([weak] {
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
  if (!tween_) return;
  const std::shared_ptr<TweenCompletionSource> self =
      shared_from_this();  // the tween held the last reference
  const engine::TweenHandle tween = *std::exchange(tween_, std::nullopt);
  Unhook(tween);
  promise_.SetResult();  // awaiting flows resume here, inside the tween's callback
}

void TweenCompletionSource::OnTerminate() {
  if (!tween_) return;
  const engine::TweenHandle tween = *tween_;
  Unhook(tween);  // the kill below must not complete the promise
  engine::Tweens::Kill(tween.id());
  tween.Kill();
}

}  // namespace Zarn::Core::Asyncs
