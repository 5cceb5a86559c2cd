/*
 * Samples a spline at its own detail and writes the result to a line renderer. If either reference
 * is empty, the renderer is left as it was.
 */
#include "toolkit/splines/zarn_spline2_line.h"

#include <string>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/splines/spline_geometry.h"

namespace Zarn::Splines {

void ZarnSpline2Line::Describe(engine::TypeBuilder<ZarnSpline2Line>& b) {
  b.name(std::string(kEngineTypeName));
}

void ZarnSpline2Line::BuildLine() const {
  const ZarnSpline* spline = _sourceSpline.get();
  engine::LineRenderer* line = _targetLine.get();
  if (spline == nullptr || line == nullptr) return;
  Core::ZarnSplineGeometry geometry;
  spline->CopyTo(geometry);
  std::vector<engine::Vec3> samples;
  geometry.GetDrawVertices(samples, geometry.detail());
  // CopyTo gives points in the spline's local space, so the renderer must not read them as world
  // positions.
  line->SetUseWorldSpace(false);
  line->SetLoop(spline->loop);
  // Set before the loop so that each index written there is within the count.
  line->SetPositionCount(static_cast<int>(samples.size()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    line->SetPosition(static_cast<int>(i), samples[i]);
  }
}

}  // namespace Zarn::Splines
