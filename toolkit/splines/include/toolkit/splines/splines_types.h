#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Splines {

// Registers the authored spline types (the spline component and its point record, and the
// components that build meshes and lines from splines), so scenes can name them.
void RegisterToolkitSplinesTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Splines
