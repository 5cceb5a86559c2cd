#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace ZarnGeometry::Core::MeshBuilders::VectorExtensionsS {

// A quarter turn counter-clockwise in the x-y plane; z is kept.
constexpr engine::Vec2 Rotate90ccw(engine::Vec2 v) { return {-v.y, v.x}; }
constexpr engine::Vec3 Rotate90ccw(engine::Vec3 v) { return {-v.y, v.x, v.z}; }

}  // namespace ZarnGeometry::Core::MeshBuilders::VectorExtensionsS
