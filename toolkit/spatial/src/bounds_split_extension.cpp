/*
 * Halves a box by scaling its size to one half on one axis and moving the centre a quarter of the
 * full side each way. The axis functions differ just in the offset and scale they hand to Split,
 * and LongAxisSplit picks one of them from the side lengths.
 */
#include "toolkit/spatial/bounds_split_extension.h"

namespace Zarn::Splines::Core::Frustum::BoundsSplitExtension {

namespace {

// bounds0 is the box moved by +offset and bounds1 the box moved by -offset, both with the size
// scaled per axis by `scale`.
void Split(const engine::Bounds& bounds, engine::Vec3 offset, engine::Vec3 scale,
           engine::Bounds& bounds0, engine::Bounds& bounds1) {
  const engine::Vec3 size = engine::Vec3::Scale(bounds.size(), scale);
  bounds0 = engine::Bounds(bounds.center + offset, size);
  // The box is read again here after bounds0 was written, so the input must not be the same object
  // as bounds0.
  bounds1 = engine::Bounds(bounds.center - offset, size);
}

}  // namespace

void LongAxisSplit(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1) {
  const engine::Vec3 size = bounds.size();
  if (size.x > size.y && size.x > size.z) {
    SplitX(bounds, bounds0, bounds1);
  } else if (size.x <= size.y && size.y > size.z) {
    SplitY(bounds, bounds0, bounds1);
  } else {
    SplitZ(bounds, bounds0, bounds1);
  }
}

void SplitX(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1) {
  // A side of 8 centred at 10 gives centres 12 and 8 with sides of 4.
  Split(bounds, {bounds.size().x * 0.25f, 0, 0}, {0.5f, 1, 1}, bounds0, bounds1);
}

void SplitY(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1) {
  Split(bounds, {0, bounds.size().y * 0.25f, 0}, {1, 0.5f, 1}, bounds0, bounds1);
}

void SplitZ(const engine::Bounds& bounds, engine::Bounds& bounds0, engine::Bounds& bounds1) {
  Split(bounds, {0, 0, bounds.size().z * 0.25f}, {1, 1, 0.5f}, bounds0, bounds1);
}

}  // namespace Zarn::Splines::Core::Frustum::BoundsSplitExtension
