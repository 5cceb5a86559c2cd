/*
 * Computes a group's opacity and decides whether the groups above a component let it be interacted
 * with. Opacity is limited to 0..1 both when set and when read, since Describe registers the raw
 * field. The interaction check climbs from the component's own object towards the root and changes
 * nothing.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& b) {
  b.name("Engine.UI.CanvasGroup")
      .field("alpha", &CanvasGroup::_alpha)
      .field("interactable", &CanvasGroup::_interactable)
      .field("blocksHits", &CanvasGroup::_blocksHits)
      .field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

namespace {

float Opacity(float alpha) { return std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha); }

}  // namespace

float CanvasGroup::alpha() const { return Opacity(_alpha); }

void CanvasGroup::SetAlpha(float alpha) { _alpha = Opacity(alpha); }

bool GroupsAllowInteraction(const Component& component) {
  for (const Transform* at = &component.transform(); at != nullptr; at = at->parent()) {
    bool stop = false;
    for (const auto& sibling : at->sceneObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(sibling.get());
      if (group == nullptr || !group->enabled()) continue;
      if (!group->interactable()) return false;
      // Acted on only after the whole object is checked, so another group here can still refuse.
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) break;
  }
  return true;
}

}  // namespace engine
