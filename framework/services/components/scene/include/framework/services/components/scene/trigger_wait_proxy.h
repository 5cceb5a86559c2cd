#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/reflect/fwd.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"

namespace Zarn::Core {

// The next collider to enter a 2D trigger of the object, as a promise. One wait at a time: a
// new wait replaces a pending one, whose promise then never completes through this component.
class TriggerWaitProxy : public engine::Behaviour, public engine::IOnTrigger2DEnter {
  ENGINE_COMPONENT(TriggerWaitProxy, "Zarn.Core.TriggerWaitProxy");

 public:
  static void Describe(engine::TypeBuilder<TriggerWaitProxy>& b);
  TriggerWaitProxy() = default;
  // A copy starts without its original's wait.
  TriggerWaitProxy(const TriggerWaitProxy& other) : engine::Behaviour(other) {}

  Asyncs::Promise<> WaitTriggerAsync();

 private:
  // Empties the field before completing, so a flow resumed here can start the next wait.
  void OnTrigger2DEnter(engine::Collider2D& other) override;

  std::optional<Asyncs::PromiseCompletionSource<>> _promiseCompletionSource;
};

}  // namespace Zarn::Core
