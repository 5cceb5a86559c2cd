#include "framework/async/tween_awaiter.h"

#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/tween/tweens.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<TweenAwaiter> TweenAwaiter::Create(engine::TweenHandle tween) {
  std::shared_ptr<TweenAwaiter> awaiter(new TweenAwaiter());
  if (!tween.IsActive() || tween.IsComplete()) {
    awaiter->Complete();  // it would never call back; the method goes on at once
    return awaiter;
  }
  awaiter->_tween = tween;
  auto hook = std::make_shared<Internal::AwaiterHook<TweenAwaiter>>(awaiter);
  const engine::Delegate<void()> complete(
      engine::Lambda(Key{awaiter.get()}, [hook] { hook->awaiter().Complete(); }));
  tween.onComplete() += complete;
  // A tween killed by someone else ends the wait too, as it does for ToPromise; otherwise the
  // method would wait for ever on a tween that is gone.
  tween.onKill() += complete;
  return awaiter;
}

void TweenAwaiter::Unhook(const engine::TweenHandle& tween) const {
  const engine::Delegate<void()> complete(engine::Lambda(Key{this}, [] {}));
  tween.onComplete() -= complete;
  tween.onKill() -= complete;
}

void TweenAwaiter::Completed() {
  if (_tween) Unhook(*std::exchange(_tween, std::nullopt));
}

void TweenAwaiter::OnTerminatePromise() {
  AsyncAwaiter<>::OnTerminatePromise();
  if (!_tween) return;
  const engine::TweenHandle tween = *_tween;
  Unhook(tween);
  engine::Tweens::Kill(tween.id());
  tween.Kill();
  ForgetContinuation();  // the method never resumes: let its frame go
}

}  // namespace Zarn::Core::Asyncs
