#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/fwd.h"
#include "framework/async/promise.h"

namespace Zarn::Core {

// A trigger of the animator on its object and the state it starts.
class TriggerAnimator : public engine::Behaviour {
  ENGINE_COMPONENT(TriggerAnimator, "Zarn.Core.TriggerAnimator");

 public:
  static void Describe(engine::TypeBuilder<TriggerAnimator>& b);

  void Run();
  // Sets the trigger and completes once the started state has been current and is no longer.
  Asyncs::Promise<> RunAsync();

  std::string _trigger = "Run";
  std::string _stateName = "Run";
};

}  // namespace Zarn::Core
