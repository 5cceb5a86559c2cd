#pragma once

#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

// Deep-copies `original` with its subtree and components. With a parent, the copy becomes its
// last child and keeps the original's local pose, or its world pose with `keepWorldPose`; without
// one, it becomes a root of the active scene with the original's world pose. If the copy is
// active, Awake and then OnEnable run for each component, depth-first pre-order, inside the call;
// an inactive copy runs nothing until it is first activated.
//
// Every component type in the subtree must be copy-constructible (std::logic_error otherwise,
// before anything is made). Ref fields are copied as they are, then the engine's instantiate
// fixup (the type registry's, once it is installed) points refs into the original's own subtree
// at the matching copies.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr,
                         bool keepWorldPose = false);
// The same, but the copy's root is made inactive by itself, so nothing in it wakes until it is
// activated. The original is left as it is.
SceneObject& InstantiateInactive(const SceneObject& original, Transform* parent = nullptr,
                                 bool keepWorldPose = false);

// Runs on every copy Instantiate makes, once the copied tree exists and before it is placed or
// anything in it wakes. One per engine; nullptr for none.
using InstantiateFixup = void (*)(const SceneObject& original, SceneObject& copy);
void SetInstantiateFixup(InstantiateFixup fixup);

namespace detail {
struct InstantiateResult {
  SceneObject* copy;
  Ref<Component> counterpart;  // the copy of `wanted`
};
InstantiateResult InstantiateTree(const SceneObject& original, Transform* parent,
                                  bool keepWorldPose, const Component* wanted,
                                  bool inactive = false);
}  // namespace detail

// Copies the component's object and returns the copy's matching component (MissingReferenceError
// if the copy's own Awake destroyed it).
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                        Transform* parent = nullptr,
                                                        bool keepWorldPose = false) {
  auto result = detail::InstantiateTree(original.sceneObject(), parent, keepWorldPose, &original);
  return static_cast<T&>(*result.counterpart);
}

}  // namespace engine
