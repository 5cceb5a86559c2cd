/*
 * Lets a flow wait for the next pointer click on a collider's object. WaitClick finds or adds the
 * proxy there, AddPromise queues a source and enables the proxy, and OnPointerClick drains the
 * queue before it completes anything. A wait started by a resumed flow therefore lands in the
 * emptied queue and stays for the next click.
 */
#include "framework/async/bridges/input/collider2d_promise_extension.h"

#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Zarn::Core::Asyncs {

Promise<> ZarnAsyncCollider2DPointerClickHandlerProxy::AddPromise() {
  PromiseCompletionSource<> source;
  _promiseSources.push_back(source);
  SetEnabled(true);
  co_await source.promise();
}

void ZarnAsyncCollider2DPointerClickHandlerProxy::OnPointerClick(
    const engine::PointerEvent& /*event*/) {
  _completePromises.clear();
  while (!_promiseSources.empty()) {
    _completePromises.push_back(std::move(_promiseSources.back()));
    _promiseSources.pop_back();
  }
  // Resumed flows run inside SetResult and may destroy this component on the way.
  const engine::Ref<ZarnAsyncCollider2DPointerClickHandlerProxy> self(this);
  const std::vector<PromiseCompletionSource<>> completing = std::exchange(_completePromises, {});
  for (const PromiseCompletionSource<>& source : completing) source.SetResult();
  // Checked after the completions, since a resumed flow may have queued a new wait.
  if (self && _promiseSources.empty()) SetEnabled(false);
}

Promise<> Collider2DPromiseExtension::WaitClick(engine::Collider2D& collider) {
  auto& proxy = collider.GetOrAddComponent<ZarnAsyncCollider2DPointerClickHandlerProxy>();
  return WaitClick(proxy.AddPromise());
}

Promise<> Collider2DPromiseExtension::WaitClick(Promise<> click) { co_await click; }

}  // namespace Zarn::Core::Asyncs
