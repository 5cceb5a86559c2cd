#pragma once

// The listener component content puts on a pooled template: each pool event raises the matching
// event. Handlers subscribed on the template are copied with it, as content wires them.

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "toolkit/pools/templates_pool/templates_pool_listeners.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

using TemplatesPoolEventArgsEvent = engine::Event<const void*, TemplatesPoolEventArgs&>;

class TemplatesPoolListener : public engine::Behaviour,
                              public ITemplatesPoolCreateListener,
                              public ITemplatesPoolSpawnListener,
                              public ITemplatesPoolDieListener {
  ENGINE_COMPONENT(TemplatesPoolListener,
                   "Zarn.CoreUtils.Sources.Core.Collections.TemplatesPool.TemplatesPoolListener");

 public:
  static void Describe(engine::TypeBuilder<TemplatesPoolListener>& b);

  void OnCreate(const void* sender, TemplatesPoolEventArgs& args) override;
  void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) override;
  void OnDie(const void* sender, TemplatesPoolEventArgs& args) override;

  TemplatesPoolEventArgsEvent onCreate;
  TemplatesPoolEventArgsEvent onSpawn;
  TemplatesPoolEventArgsEvent onDie;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
