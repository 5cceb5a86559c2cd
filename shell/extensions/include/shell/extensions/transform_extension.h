#pragma once

// The game's transform helpers; the framework's (Zarn::Core::TransformExtension) have others.

#include <vector>

#include "engine/core/transform.h"

namespace TuffinWickley::Extensions::TransformExtension {

// A new list of the direct children, in sibling order.
std::vector<engine::Transform*> GetChilds(const engine::Transform& transform);

// One axis of the world position set, the others kept.
void SetPosX(engine::Transform& tfm, float val);
void SetPosY(engine::Transform& tfm, float val);
void SetPosZ(engine::Transform& tfm, float val);
// One axis of the local position set, the others kept.
void SetLocalPosX(engine::Transform& tfm, float val);
void SetLocalPosY(engine::Transform& tfm, float val);
void SetLocalPosZ(engine::Transform& tfm, float val);

// The first direct child without children of its own; nullptr when every child has some (or
// there is no child).
engine::Transform* GetNextEmptyChild(const engine::Transform& tfm);

}  // namespace TuffinWickley::Extensions::TransformExtension
