/*
 * Hands the toolkit's spline types to the engine's type registry in a single call; a new type that
 * the registry should get from here needs a line of its own in the list.
 */
#include "toolkit/splines/splines_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/splines/zarn2_spline_mesh.h"
#include "toolkit/splines/zarn_convex_spline2_mesh.h"
#include "toolkit/splines/zarn_grid.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/splines/zarn_spline2_line.h"

namespace Zarn::Splines {

void RegisterToolkitSplinesTypes(engine::TypeRegistry& registry) {
  registry.Register<Core::ZarnSplinePoint>();
  registry.Register<ZarnSpline>();
  registry.Register<Zarn2SplineMesh>();
  registry.Register<ZarnConvexSpline2Mesh>();
  registry.Register<ZarnConvexSpline2RingMesh>();
  registry.Register<ZarnSpline2Line>();
  registry.Register<ZarnGrid>();
}

}  // namespace Zarn::Splines
