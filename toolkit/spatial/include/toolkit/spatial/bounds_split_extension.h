#pragma once

#include "engine/math/bounds.h"

// Halving a box across one axis. The two halves touch at the box's centre plane; `bounds0` is
// the half on the positive side of the axis, `bounds1` the one on the negative side.
namespace Zarn::Splines::Core::Frustum::BoundsSplitExtension {

// Across x when x is strictly the longest side, else across y when y is strictly longer than z
// and at least as long as x, else across z. Ties thus go to y over x and to z over both, so a
// cube is split across z.
void LongAxisSplit(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1);

void SplitX(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1);
void SplitY(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1);
void SplitZ(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1);

}  // namespace Zarn::Splines::Core::Frustum::BoundsSplitExtension
