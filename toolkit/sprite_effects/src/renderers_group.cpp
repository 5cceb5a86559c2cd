/*
 * Enables and disables a whole set of child renderers along with the component itself.
 */
#include "toolkit/sprite_effects/renderers_group.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Common::Sources {

void RenderersGroup::Describe(engine::TypeBuilder<RenderersGroup>& b) {
  b.name(std::string(kEngineTypeName));
}

void RenderersGroup::OnEnable() { Switch(true); }

void RenderersGroup::OnDisable() { Switch(false); }

void RenderersGroup::Switch(bool on) {
  // Gathered afresh at every switch, so children added since the last one are included. Renderers
  // on inactive objects are not gathered and keep their state.
  _childs.clear();
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(false)) {
    _childs.emplace_back(renderer);
  }
  for (const engine::Ref<engine::Renderer>& renderer : _childs) {
    if (renderer) renderer->SetEnabled(on);
  }
}

}  // namespace Zarn::Fx::Common::Sources
