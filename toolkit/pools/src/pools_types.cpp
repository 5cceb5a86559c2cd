/*
 * Enters the listener component for pooled templates in the type registry passed in; the pool
 * class templates get no entry here.
 */
#include "toolkit/pools/pools_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/pools/templates_pool/templates_pool_listener.h"

namespace Zarn::ZCore::Patterns {

void RegisterToolkitPoolsTypes(engine::TypeRegistry& registry) {
  registry.Register<CoreUtils::Sources::Core::Collections::TemplatesPool::TemplatesPoolListener>();
}

}  // namespace Zarn::ZCore::Patterns
