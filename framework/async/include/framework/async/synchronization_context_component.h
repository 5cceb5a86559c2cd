#pragma once

// The pump of the first TamsaSynchronizationContext: a component on a persistent scene object
// named "TamsaSynchronizationContext" that runs the context's queued work once a frame.

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"

namespace Zarn::Core::Asyncs {
class TamsaSynchronizationContext;
}

namespace Zarn::Core::Asyncs::Internal {

class SynchronizationContextComponent final : public engine::Behaviour {
  ENGINE_COMPONENT(SynchronizationContextComponent,
                   "Zarn.Core.Asyncs.Internal.SynchronizationContextComponent");

 public:
  static constexpr std::string_view SynchronizationContextName = "TamsaSynchronizationContext";

  // While a pump lives it keeps its context and this does nothing; otherwise it makes the pump
  // object, keeps it across scene loads, and pumps `context`.
  static void Initialize(TamsaSynchronizationContext& context);
  // The live pump, or null.
  static SynchronizationContextComponent* instance() { return _instance.get(); }

  TamsaSynchronizationContext* context() const { return _context; }

  // A context that goes away stops being pumped.
  static void Forget(const TamsaSynchronizationContext& context);

 private:
  void Update();

  static inline engine::Ref<SynchronizationContextComponent> _instance;
  TamsaSynchronizationContext* _context = nullptr;  // not owned; cleared by Forget
};

}  // namespace Zarn::Core::Asyncs::Internal
