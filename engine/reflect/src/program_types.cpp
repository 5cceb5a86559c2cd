/*
 * Places the type registry in the engine's context and connects it to object instantiation.
 * Install creates the registry and sets the fixup; later copies look the registry up through the
 * current context.
 */
#include "engine/reflect/program_types.h"

#include "engine/core/engine_context.h"
#include "engine/core/instantiate.h"
#include "engine/loop/engine.h"
#include "engine/reflect/object_refs.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

void RemapInCurrentRegistry(const SceneObject& original, SceneObject& copy) {
  // Looked up on each call because the fixup is a plain function carrying no state. Without a
  // current context or registry, the copy keeps its references unchanged.
  if (const TypeRegistry* registry = ProgramTypes::Find()) {
    RemapCopiedRefs(*registry, original, copy);
  }
}

}  // namespace

TypeRegistry& ProgramTypes::Install(Engine& engine) {
  TypeRegistry& registry = engine.context().Emplace<TypeRegistry>();
  SetInstantiateFixup(&RemapInCurrentRegistry);
  RegisterEngineReflectTypes(registry);
  return registry;
}

TypeRegistry& ProgramTypes::Registry() { return EngineContext::Required().Get<TypeRegistry>(); }

TypeRegistry* ProgramTypes::Find() {
  const EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<TypeRegistry>() : nullptr;
}

}  // namespace engine
