#pragma once

// Clicks on 2D colliders as promises. The proxy component sits on the collider's object and is
// enabled exactly while click waits are pending, so the engine delivers pointer clicks to it only
// then.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/input/pointer_event.h"
#include "engine/physics2d/collider2d.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"

namespace Zarn::Core::Asyncs {

class ZarnAsyncCollider2DPointerClickHandlerProxy : public engine::Behaviour,
                                                    public engine::IOnPointerClick {
  ENGINE_COMPONENT(ZarnAsyncCollider2DPointerClickHandlerProxy,
                   "Zarn.Core.Asyncs.ZarnAsyncCollider2DPointerClickHandlerProxy");

 public:
  // Completes at the next click; enables the proxy.
  Promise<> AddPromise();

  // One click completes every pending wait, newest first. A flow that waits again while being
  // resumed waits for the next click, and keeps the proxy enabled.
  void OnPointerClick(const engine::PointerEvent& event) override;

  std::size_t pendingCount() const { return _promiseSources.size(); }

 private:
  std::vector<PromiseCompletionSource<>> _promiseSources;
  std::vector<PromiseCompletionSource<>> _completePromises;
};

class Collider2DPromiseExtension {
 public:
  // Adds the proxy to the collider's object on first use; it stays there.
  static Promise<> WaitClick(engine::Collider2D& collider);

 private:
  static Promise<> WaitClick(Promise<> click);
};

}  // namespace Zarn::Core::Asyncs
