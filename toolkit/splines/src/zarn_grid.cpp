/*
 * Registers the grid with the engine's reflection under its type name, listing no fields.
 */
#include "toolkit/splines/zarn_grid.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Splines {

void ZarnGrid::Describe(engine::TypeBuilder<ZarnGrid>& b) { b.name(std::string(kEngineTypeName)); }

}  // namespace Zarn::Splines
