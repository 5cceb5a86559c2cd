/*
 * Passes child listing and single-axis position changes on to the framework's helpers, and adds a
 * search for a child that has no children.
 */
#include "shell/extensions/transform_extension.h"

#include "framework/services/core/transform_extension.h"

namespace TuffinWickley::Extensions::TransformExtension {

namespace Framework = Zarn::Core::TransformExtension;

// The framework fills a list it is given; this makes the list and returns it. The pointers refer
// to transforms that stay owned by the hierarchy.
std::vector<engine::Transform*> GetChilds(const engine::Transform& transform) {
  std::vector<engine::Transform*> children;
  Framework::GetChilds(transform, children);
  return children;
}

void SetPosX(engine::Transform& tfm, float val) { Framework::SetX(tfm, val); }
void SetPosY(engine::Transform& tfm, float val) { Framework::SetY(tfm, val); }
void SetPosZ(engine::Transform& tfm, float val) { Framework::SetZ(tfm, val); }
void SetLocalPosX(engine::Transform& tfm, float val) { Framework::SetLocalX(tfm, val); }
void SetLocalPosY(engine::Transform& tfm, float val) { Framework::SetLocalY(tfm, val); }
void SetLocalPosZ(engine::Transform& tfm, float val) { Framework::SetLocalZ(tfm, val); }

engine::Transform* GetNextEmptyChild(const engine::Transform& tfm) {
  for (std::size_t i = 0; i < tfm.childCount(); ++i) {
    engine::Transform& child = tfm.GetChild(i);
    // Looks no deeper than direct children, and the lowest index wins when several are empty.
    if (child.childCount() == 0) return &child;
  }
  return nullptr;
}

}  // namespace TuffinWickley::Extensions::TransformExtension
