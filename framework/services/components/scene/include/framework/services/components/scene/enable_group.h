#pragma once

// Components of one kind on the object and its active descendants, switched with this one: on
// while it is enabled, off while it is disabled. The list is gathered again at every switch, so
// what was added or activated since is switched too.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

// T: any component that can be enabled and disabled. Once loaded, the children take the
// group's own enabled flag.
template <class T>
class EnableGroup : public engine::Behaviour {
  ENGINE_COMPONENT(EnableGroup, "Zarn.Core.EnableGroup");

 public:
  EnableGroup() = default;
  EnableGroup(const EnableGroup& other) : engine::Behaviour(other) {}

  const std::vector<T*>& childs() const { return _childs; }

 private:
  void Awake() {
    CacheChilds();
    SetChildsEnabled(enabled());
  }
  void OnEnable() {
    CacheChilds();
    SetChildsEnabled(true);
  }
  void OnDisable() {
    CacheChilds();
    SetChildsEnabled(false);
  }
  void CacheChilds() { _childs = GetComponentsInChildren<T>(); }
  void SetChildsEnabled(bool value) {
    for (T* child : _childs) child->SetEnabled(value);
  }

  std::vector<T*> _childs;
};

// The 2D colliders of the object and its active descendants, switched with this component.
class Collider2DGroup : public engine::Behaviour {
  ENGINE_COMPONENT(Collider2DGroup, "Zarn.Core.Collider2DGroup");

 public:
  static void Describe(engine::TypeBuilder<Collider2DGroup>& b);
  Collider2DGroup() = default;
  Collider2DGroup(const Collider2DGroup& other) : engine::Behaviour(other) {}

  const std::vector<engine::Collider2D*>& childs() const { return _childs; }

 private:
  void OnEnable() { Switch(true); }
  void OnDisable() { Switch(false); }
  void Switch(bool enabled) {
    _childs = GetComponentsInChildren<engine::Collider2D>();
    for (engine::Collider2D* child : _childs) child->SetEnabled(enabled);
  }

  std::vector<engine::Collider2D*> _childs;
};

}  // namespace Zarn::Core
