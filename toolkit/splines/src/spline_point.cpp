/*
 * Lists a spline point's fields for the engine's reflection and maps a point through a transform,
 * where uv, the widths and the type come through unchanged.
 */
#include "toolkit/splines/spline_point.h"

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Splines::Core {

void ZarnSplinePoint::Describe(engine::TypeBuilder<ZarnSplinePoint>& b) {
  b.field("position", &ZarnSplinePoint::position)
      .field("uv", &ZarnSplinePoint::uv)
      .field("nextDirection", &ZarnSplinePoint::nextDirection)
      .field("prevDirection", &ZarnSplinePoint::prevDirection)
      .field("widthLeft", &ZarnSplinePoint::widthLeft)
      .field("widthRight", &ZarnSplinePoint::widthRight)
      .field("type", &ZarnSplinePoint::type);
}

ZarnSplinePoint ZarnSplinePoint::Transform(const engine::Transform& transform) const {
  return Transform(transform.localToWorldMatrix());
}

ZarnSplinePoint ZarnSplinePoint::Transform(const engine::Matrix4x4& toWorld) const {
  ZarnSplinePoint result = *this;
  result.position = toWorld.MultiplyPoint3x4(position);
  // A handle is an offset, so its tip is mapped and the mapped position taken away, which cancels
  // the translation. With a scale of 2 and a shift of 5, position 1 and handle 2 become 7 and 4.
  result.nextDirection = toWorld.MultiplyPoint3x4(position + nextDirection) - result.position;
  result.prevDirection = toWorld.MultiplyPoint3x4(position + prevDirection) - result.position;
  return result;
}

}  // namespace Zarn::Splines::Core
