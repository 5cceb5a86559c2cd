#pragma once

// Walking the object references (Ref<T> fields) of described values: inside structs, vectors and
// arrays, base fields first.

#include "engine/core/function_ref.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

namespace engine {

class SceneObject;
class TypeRegistry;

// Calls `visit(field, type)` for every Ref field reachable from `object` (a pointer to `type`).
void VisitObjectRefs(void* object, const TypeInfo& type,
                     FunctionRef<void(void* field, const ValueType& type)> visit);

// Points the refs of `copy`'s components that name objects of `original`'s tree (scene objects,
// transforms, components) at their counterparts in `copy`, which must be a fresh copy of
// `original` (the same shape: children and components in the same order). Refs to anything else
// are kept. Components whose types `registry` does not know are left as they are.
void RemapCopiedRefs(const TypeRegistry& registry, const SceneObject& original, SceneObject& copy);

}  // namespace engine
