/*
 * Binds the authoring fields to the names scenes store them under; with no lifecycle methods, the
 * component just holds what was loaded.
 */
#include "toolkit/tracing/spline_path_drawer.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Game::LearnWrite {

void SplinePathDrawer::Describe(engine::TypeBuilder<SplinePathDrawer>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_parent", &SplinePathDrawer::_parent)
      .field("_pointSimple", &SplinePathDrawer::_pointSimple)
      .field("_pointFinish", &SplinePathDrawer::_pointFinish)
      .field("_offset", &SplinePathDrawer::_offset);
}

}  // namespace Zarn::Game::LearnWrite
