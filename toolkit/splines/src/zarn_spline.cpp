/*
 * Stores the editable points and settings of a spline and exchanges them with the geometry class
 * that does the calculations. CopyTo hands over local points, CopyToWorld hands over transformed
 * ones, and CopyFrom takes points back as they are. Describe names the stored fields and registers
 * the check that runs after loading.
 */
#include "toolkit/splines/zarn_spline.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/matrix4x4.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Splines {

using Core::ZarnSplineGeometry;
using Core::ZarnSplinePoint;

void ZarnSpline::Describe(engine::TypeBuilder<ZarnSpline>& b) {
  b.name(std::string(kEngineTypeName))
      .field("points", &ZarnSpline::points)
      .field("loop", &ZarnSpline::loop)
      .field("detail", &ZarnSpline::detail)
      .field("reverse", &ZarnSpline::reverse)
      .field("editorVisibility", &ZarnSpline::editorVisibility)
      .field("useWorldSpace", &ZarnSpline::useWorldSpace)
      .field("useWidthLeft", &ZarnSpline::useWidthLeft)
      .field("useWidthRight", &ZarnSpline::useWidthRight)
      .field("widthScale", &ZarnSpline::widthScale)
      .onAfterDeserialize(&ZarnSpline::OnAfterDeserialize);
}

void ZarnSpline::OnAfterDeserialize() {
  // Only the upper limit is enforced; a detail at or below it is kept as loaded.
  if (detail <= kMaxDetail) return;
  engine::Log::Error("ZarnSpline '" + name() + "': detail " + std::to_string(detail) +
                     " is above the limit of " + std::to_string(kMaxDetail) + "; using " +
                     std::to_string(kMaxDetail));
  detail = kMaxDetail;
}

ZarnSpline::ZarnSpline() {
  ZarnSplinePoint left;
  left.position = {-1.0f, 0.0f, 0.0f};
  ZarnSplinePoint right;
  right.position = {1.0f, 0.0f, 0.0f};
  // A new spline thus starts as two points, 2 units apart along x and centred on its object.
  points = {left, right};
}

void ZarnSpline::CopyTo(ZarnSplineGeometry& target) const {
  target.SetLoop(loop);
  target.SetDetail(detail);
  target.points().assign(points.begin(), points.end());
}

void ZarnSpline::CopyToWorld(ZarnSplineGeometry& target) const {
  target.SetLoop(loop);
  target.SetDetail(detail);
  const engine::Matrix4x4 toWorld = transform().localToWorldMatrix();
  std::vector<ZarnSplinePoint>& targetPoints = target.points();
  // The loop below appends, so points left in a reused target would otherwise come first.
  targetPoints.clear();
  for (const ZarnSplinePoint& point : points) targetPoints.push_back(point.Transform(toWorld));
}

// Detail keeps its present value, and points are not converted, so a source filled by CopyToWorld
// would store world positions as local ones.
void ZarnSpline::CopyFrom(const ZarnSplineGeometry& source) {
  loop = source.loop();
  points = source.points();
}

}  // namespace Zarn::Splines
