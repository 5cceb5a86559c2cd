#pragma once

// The next 2D trigger contact of the object as a promise. One wait at a time: a new wait replaces
// a pending one, whose promise then never completes through this component.

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"

namespace Zarn::Core::Asyncs {

class TriggerEnter2DProxy : public engine::Behaviour, public engine::IOnTrigger2DEnter {
  ENGINE_COMPONENT(TriggerEnter2DProxy, "Zarn.Core.Asyncs.TriggerEnter2DProxy");

 public:
  Promise<> WaitTriggerAsync();
  bool isWaiting() const { return _promiseCompletionSource.has_value(); }

 private:
  // Empties the field before completing, so a flow resumed here can start the next wait.
  void OnTrigger2DEnter(engine::Collider2D& other) override;

  std::optional<PromiseCompletionSource<>> _promiseCompletionSource;
};

}  // namespace Zarn::Core::Asyncs
