#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace engine {

class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class CapsuleCollider2D;
class PolygonCollider2D;
enum class CapsuleDirection2D : std::uint8_t;
class Body2D;
enum class BodyType2D : std::uint8_t;
class Collision2D;
struct ContactPoint2D;
struct RaycastHit2D;
class Contacts2D;
class Physics2D;

}  // namespace engine
