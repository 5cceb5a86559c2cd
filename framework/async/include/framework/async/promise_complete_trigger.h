#pragma once

// Waits for a component to be enabled again: Wait disables it, and every later enabling completes
// the same promise (again).

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"

namespace Zarn::Core::Asyncs {

class PromiseCompleteTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(PromiseCompleteTrigger, "Zarn.Core.Asyncs.PromiseCompleteTrigger");

 public:
  Promise<> Wait();

 private:
  void OnEnable();

  std::optional<PromiseCompletionSource<>> _completionSource;
};

}  // namespace Zarn::Core::Asyncs
