#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/function_ref.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

// An object in a scene: a name, a tag, a layer, an active flag, a Transform and components.
// Its scene (or its parent, through the transform) owns it; game code keeps Ref<SceneObject>.
class SceneObject final : public Object {
 public:
  // Made active, as a root of the active scene, of `scene`, or as the last child of `parent`.
  static SceneObject& Create(std::string name);
  static SceneObject& Create(std::string name, Scene& scene);
  static SceneObject& Create(std::string name, Transform& parent);

  ~SceneObject() override;
  std::string_view typeName() const override { return "SceneObject"; }

  Transform& transform() const { return *_transform; }
  // The scene of the object's root.
  Scene& scene() const { return *_scene; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Activation wakes components that never woke and enables the enabled ones, pre-order;
  // deactivation disables them and stops the routines of the subtree's behaviours.
  void SetActive(bool active);

  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool HasTag(std::string_view tag) const { return _tag == tag; }
  bool CompareTag(std::string_view tag) const { return HasTag(tag); }

  int layer() const { return _layer; }
  // 0 to 31; anything else throws std::out_of_range.
  void SetLayer(int layer);

  bool isMarkedForDestroy() const { return _marked; }

  // Constructs the component in place. On an object active in the hierarchy Awake runs inside
  // the call, then OnEnable if the component is enabled; Start is queued for the next Start point.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Appends, so a caller can reuse a buffer.
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // This object first, then the descendants depth-first pre-order; inactive objects are skipped
  // unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T& GetOrAddComponent();

  // Attachment order; the Transform comes first.
  std::span<const std::unique_ptr<Component>> components() const { return _components; }

  // Visits this object and its descendants depth-first pre-order; `visit` returns false to stop.
  // Inactive objects (and what lies under them) are skipped unless `includeInactive`.
  void VisitSubtree(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) const;

 private:
  friend class detail::Lifecycle;
  friend class Transform;
  friend class ChildList;

  SceneObject(std::string name, Scene& scene);
  const SceneObject* ParentObject() const;
  static bool Visit(SceneObject& object, bool includeInactive,
                    FunctionRef<bool(SceneObject&)> visit);
  Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);

  std::vector<std::unique_ptr<Component>> _components;
  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  std::string _tag = "Untagged";
  int _layer = 0;
  std::uint32_t _siblingIndex = 0;  // place in its parent's children or its scene's roots
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _marked = false;
  bool _destroying = false;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "every scene object already has its Transform");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  Attach(std::move(component), ComponentType::Of<T>());
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : _components) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& component : _components) {
    if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
  }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  GetComponents(found);
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitSubtree(includeInactive, [&found](SceneObject& object) {
    found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitSubtree(includeInactive, [&found](SceneObject& object) {
    object.GetComponents(found);
    return true;
  });
  return found;
}

template <class T>
T& SceneObject::GetOrAddComponent() {
  if (T* existing = GetComponent<T>()) return *existing;
  return AddComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* object = this; object != nullptr; object = object->ParentObject()) {
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
