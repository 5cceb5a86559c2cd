#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Body3D;
class Collider3D;
class BoxCollider3D;
class SphereCollider3D;
class Physics3D;

}  // namespace engine
