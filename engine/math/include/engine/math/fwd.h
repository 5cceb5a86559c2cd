#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

struct Vec2;
struct Vec3;
struct Vec4;
struct Quat;
struct Color;
struct Color32;
struct Rect;
struct Bounds;
struct Vec2Int;
struct Vec3Int;
struct BoundsInt;
class Matrix4x4;
struct Plane;
struct Ray;
struct Ray2D;

}  // namespace engine
