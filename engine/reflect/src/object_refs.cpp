/*
 * Walks the object references inside a described value and, after a scene object has been copied,
 * points the copy's references at the copied objects. The remap first pairs each original with its
 * counterpart, then sorts the pairs for lookup, and finally visits the fields of the copy's
 * components. The walk itself changes nothing; the callback receives each reference field with its
 * value type and decides what to do.
 */
#include "engine/reflect/object_refs.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

void VisitValue(void* value, const ValueType& type,
                FunctionRef<void(void* field, const ValueType& type)> visit) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
      visit(value, type);
      return;
    case FieldKind::Struct:
      VisitObjectRefs(value, type.record(), visit);
      return;
    case FieldKind::Vector:
    case FieldKind::Array: {
      const ValueType& element = type.element();
      // Only elements that can hold a ref are worth walking.
      if (element.kind != FieldKind::ObjectRef && element.kind != FieldKind::Struct &&
          element.kind != FieldKind::Vector && element.kind != FieldKind::Array) {
        return;
      }
      const std::size_t count = type.count(value);
      for (std::size_t i = 0; i < count; ++i) VisitValue(type.at(value, i), element, visit);
      return;
    }
    default:
      return;
  }
}

using CopyMap = std::vector<std::pair<const Object*, Object*>>;

// Matches by position: component 0 with component 0, child 0 with child 0, and so on down the
// tree. Both trees must therefore still have the same order. Where one side has more entries, the
// surplus gets no pair.
void Pair(const SceneObject& original, SceneObject& copy, CopyMap& map) {
  map.emplace_back(&original, &copy);
  const auto from = original.components();
  const auto to = copy.components();
  const std::size_t count = std::min(from.size(), to.size());
  for (std::size_t i = 0; i < count; ++i) map.emplace_back(from[i].get(), to[i].get());
  const Transform& fromTransform = original.transform();
  Transform& toTransform = copy.transform();
  const std::size_t children = std::min(fromTransform.childCount(), toTransform.childCount());
  for (std::size_t i = 0; i < children; ++i) {
    Pair(fromTransform.GetChild(i).sceneObject(), toTransform.GetChild(i).sceneObject(), map);
  }
}

}  // namespace

void VisitObjectRefs(void* object, const TypeInfo& type,
                     FunctionRef<void(void* field, const ValueType& type)> visit) {
  // Fields are reached from a pointer to the type that declares them, so the base's fields need
  // the converted pointer.
  if (const TypeInfo* base = type.base(); base != nullptr) {
    VisitObjectRefs(type.ToBase(object), *base, visit);
  }
  for (const FieldInfo& field : type.fields())
    VisitValue(field.address(object), *field.type, visit);
}

void RemapCopiedRefs(const TypeRegistry& registry, const SceneObject& original, SceneObject& copy) {
  CopyMap map;
  map.reserve(256);
  Pair(original, copy, map);
  // The binary search below needs the pairs ordered by original pointer.
  std::sort(map.begin(), map.end());
  auto counterpart = [&map](const Object* target) -> Object* {
    const auto at =
        std::lower_bound(map.begin(), map.end(), target,
                         [](const auto& entry, const Object* key) { return entry.first < key; });
    return at != map.end() && at->first == target ? at->second : nullptr;
  };
  auto remap = [&counterpart](void* field, const ValueType& type) {
    // A target outside the copied tree has no counterpart, so that reference keeps pointing at the
    // shared object. An unset reference reads as nullptr, matches no pair and is left alone too.
    if (Object* moved = counterpart(type.readRef(field))) type.writeRef(field, moved);
  };
  TypeLookup types(registry);
  copy.VisitSubtree(true, [&](SceneObject& object) {
    for (const auto& owned : object.components()) {
      Component& component = *owned;
      const TypeInfo* info = types.Find(typeid(component));
      // Without a registered description the fields are unknown, so this component's references
      // stay as they were copied.
      if (info == nullptr) continue;
      if (void* typed = info->FromObject(component)) VisitObjectRefs(typed, *info, remap);
    }
    return true;
  });
}

}  // namespace engine
