#include "toolkit/splines/splines_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/splines/zarn_spline.h"

namespace Zarn::Splines {

void RegisterToolkitSplinesTypes(engine::TypeRegistry& registry) {
  registry.Register<Core::ZarnSplinePoint>();
  registry.Register<ZarnSpline>();
}

}  // namespace Zarn::Splines
