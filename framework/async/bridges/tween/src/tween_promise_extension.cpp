/*
 * Waits on a tween by starting a coroutine that awaits its awaiter, then drops the promise that
 * coroutine returns.
 */
#include "framework/async/bridges/tween/tween_promise_extension.h"

namespace Zarn::Core::Asyncs {

namespace {
Promise<> AwaitTween(engine::TweenHandle tween) {
  const std::shared_ptr<TweenAwaiter> awaiter = TweenExtensions::GetAwaiter(tween);
  co_await awaiter;
}
}  // namespace

void TweenPromiseExtension::Forget(engine::TweenHandle tween) { AwaitTween(tween); }

}  // namespace Zarn::Core::Asyncs
