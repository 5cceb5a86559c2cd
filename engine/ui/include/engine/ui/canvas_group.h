#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Settings for a whole branch of the UI: its alpha multiplies the graphics below it, a group
// that is not interactable makes the controls below it ignore the pointer, and one that does not
// block hits lets the pointer through its graphics. Groups multiply down the tree unless one
// ignores the groups above it. A disabled group has no effect.
class CanvasGroup final : public Behaviour {
  ENGINE_COMPONENT(CanvasGroup, "Engine.UI.CanvasGroup");

 public:
  static void Describe(TypeBuilder<CanvasGroup>& b);

  // 0 to 1; content's values past either end read as that end, one that is not a number as 0.
  float alpha() const;
  void SetAlpha(float alpha);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool blocksHits() const { return _blocksHits; }
  void SetBlocksHits(bool blocks) { _blocksHits = blocks; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksHits = true;
  bool _ignoreParentGroups = false;
};

// Whether the groups around `component`'s object let it be used: every enabled group from the
// object up to the first that ignores its parents is interactable.
bool GroupsAllowInteraction(const Component& component);

}  // namespace engine
