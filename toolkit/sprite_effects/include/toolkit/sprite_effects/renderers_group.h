#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Common::Sources {

// Switches a group of renderers with itself: enabling it switches on every renderer on the object
// and its active descendants, disabling it switches off those found the same way then.
class RenderersGroup : public engine::Behaviour {
  ENGINE_COMPONENT(RenderersGroup, "Zarn.Fx.Common.Sources.RenderersGroup");

 public:
  static void Describe(engine::TypeBuilder<RenderersGroup>& b);

  const std::vector<engine::Ref<engine::Renderer>>& childs() const { return _childs; }

 private:
  void OnEnable();
  void OnDisable();
  // Replaces the list with the renderers found now and switches each.
  void Switch(bool on);

  std::vector<engine::Ref<engine::Renderer>> _childs;
};

}  // namespace Zarn::Fx::Common::Sources
