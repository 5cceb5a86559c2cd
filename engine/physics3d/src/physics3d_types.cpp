/*
 * Binds the serialised field names of the 3D colliders and the body to their members, and
 * registers the types that can be placed.
 */
#include <string>

#include "engine/physics3d/body3d.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "engine/reflect/type_registry.h"

// What content authors of the 3D physics: trigger shapes with their centres and the bodies.

namespace engine {

void Collider3D::Describe(TypeBuilder<Collider3D>& b) {
  b.name("Engine.Collider3D")
      .field("center", &Collider3D::_center)
      .field("isTrigger", &Collider3D::_isTrigger);
}

void BoxCollider3D::Describe(TypeBuilder<BoxCollider3D>& b) {
  // The base link brings in `center` and `isTrigger`, so they are not listed again here.
  b.name(std::string(kEngineTypeName)).base<Collider3D>().field("size", &BoxCollider3D::_size);
}

void SphereCollider3D::Describe(TypeBuilder<SphereCollider3D>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Collider3D>()
      .field("radius", &SphereCollider3D::_radius);
}

// `_worldSlot` is left out, being run-time state and not content.
void Body3D::Describe(TypeBuilder<Body3D>& b) {
  b.name(std::string(kEngineTypeName))
      .field("velocity", &Body3D::_velocity)
      .field("angularVelocity", &Body3D::_angularVelocity)
      .field("isKinematic", &Body3D::_isKinematic);
}

// Collider3D is not registered itself: it is abstract, and its fields are described through the
// two concrete colliders.
void RegisterEnginePhysics3DTypes(TypeRegistry& registry) {
  registry.Register<BoxCollider3D>();
  registry.Register<SphereCollider3D>();
  registry.Register<Body3D>();
}

}  // namespace engine
