/*
 * Builds a new vector from p with the given components swapped in. p is taken by value, so the
 * caller's vector stays as it was and the result has to be assigned.
 */
#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

// Copies of a vector with some components replaced.
namespace Zarn::Core::VectorExtension {

inline engine::Vec3 WithX(engine::Vec3 p, float x) { return {x, p.y, p.z}; }
inline engine::Vec3 WithY(engine::Vec3 p, float y) { return {p.x, y, p.z}; }
inline engine::Vec3 WithZ(engine::Vec3 p, float z) { return {p.x, p.y, z}; }
inline engine::Vec3 WithXY(engine::Vec3 p, float x, float y) { return {x, y, p.z}; }

inline engine::Vec2 WithX(engine::Vec2 p, float x) { return {x, p.y}; }
inline engine::Vec2 WithY(engine::Vec2 p, float y) { return {p.x, y}; }

}  // namespace Zarn::Core::VectorExtension
