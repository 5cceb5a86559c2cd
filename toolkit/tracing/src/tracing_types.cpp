/*
 * Adds the tracing component types to the engine's type registry in a single call, one line per
 * type.
 */
#include "toolkit/tracing/tracing_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/drag_point2_spline_sliced_mesh.h"
#include "toolkit/tracing/drag_point_animator.h"
#include "toolkit/tracing/drag_point_auto_complete.h"
#include "toolkit/tracing/drag_point_events.h"
#include "toolkit/tracing/drag_point_normal.h"
#include "toolkit/tracing/drag_point_one_click_event.h"
#include "toolkit/tracing/spline_path_drawer.h"
#include "toolkit/tracing/spline_path_point_builder_amount.h"
#include "toolkit/tracing/spline_path_points_blink_animation.h"
#include "toolkit/tracing/spline_path_points_handler.h"
#include "toolkit/tracing/spline_path_simple_point.h"
#include "toolkit/tracing/spline_sliced_mesh.h"

namespace Zarn::Game::LearnWrite {

// A new type needs its header included above and a line of its own here. Fields are not listed in
// this function: SplineSlicedMesh, for example, gives its name, its serialised fields and its
// after-load hook in its own Describe, so changing a field needs no edit here.
void RegisterToolkitTracingTypes(engine::TypeRegistry& registry) {
  registry.Register<DragPointEvents>();
  registry.Register<DragPointOneClickEvent>();
  registry.Register<DragPointAnimator>();
  registry.Register<DragPoint>();
  registry.Register<DragPointAutoComplete>();
  registry.Register<DragPointNormal>();
  registry.Register<SplineSlicedMesh>();
  registry.Register<DragPoint2SplineSlicedMesh>();
  registry.Register<SplinePathSimplePoint>();
  registry.Register<SplinePathPointsHandler>();
  registry.Register<SplinePathPointBuilderAmount>();
  registry.Register<SplinePathPointsBlinkAnimation>();
  registry.Register<SplinePathDrawer>();
}

}  // namespace Zarn::Game::LearnWrite
