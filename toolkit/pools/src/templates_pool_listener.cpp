/*
 * Passes a pool's create, spawn and die calls on to the matching engine events of the component,
 * with sender and arguments unchanged. An event without subscribers is not invoked.
 */
#include "toolkit/pools/templates_pool/templates_pool_listener.h"

#include "engine/reflect/type_builder.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

void TemplatesPoolListener::Describe(engine::TypeBuilder<TemplatesPoolListener>& b) {
  // Only the type's name is described here; the three events get no field entries.
  b.name("Zarn.CoreUtils.Sources.Core.Collections.TemplatesPool.TemplatesPoolListener");
}

void TemplatesPoolListener::OnCreate(const void* sender, TemplatesPoolEventArgs& args) {
  if (onCreate.HasSubscribers()) onCreate.Invoke(sender, args);
}

void TemplatesPoolListener::OnSpawn(const void* sender, TemplatesPoolEventArgs& args) {
  if (onSpawn.HasSubscribers()) onSpawn.Invoke(sender, args);
}

void TemplatesPoolListener::OnDie(const void* sender, TemplatesPoolEventArgs& args) {
  if (onDie.HasSubscribers()) onDie.Invoke(sender, args);
}

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
