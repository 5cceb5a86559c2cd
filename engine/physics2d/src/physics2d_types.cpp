#include <string>

#include "engine/assets/project_settings.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/reflect/type_registry.h"

// What content authors of the 2D physics: the shapes with their offsets, trigger flags and
// sizes, and the bodies. Content sets the fields before the objects wake, so each collider
// enters the world with the shape it was given.

namespace engine {

void Collider2D::Describe(TypeBuilder<Collider2D>& b) {
  b.name("Engine.Collider2D")
      .field("offset", &Collider2D::_offset)
      .field("isTrigger", &Collider2D::_isTrigger);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Collider2D>()
      .field("size", &BoxCollider2D::_size)
      .field("edgeRadius", &BoxCollider2D::_edgeRadius);
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Collider2D>()
      .field("radius", &CircleCollider2D::_radius);
}

void CapsuleCollider2D::Describe(TypeBuilder<CapsuleCollider2D>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Collider2D>()
      .field("size", &CapsuleCollider2D::_size)
      .field("direction", &CapsuleCollider2D::_direction);
}

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Collider2D>()
      .field("paths", &PolygonCollider2D::_paths)
      .onAfterDeserialize(&PolygonCollider2D::CheckContentPaths);
}

void Body2D::Describe(TypeBuilder<Body2D>& b) {
  b.name(std::string(kEngineTypeName))
      .field("bodyType", &Body2D::_bodyType)
      .field("velocity", &Body2D::_velocity)
      .field("angularVelocity", &Body2D::_angularVelocity)
      .field("gravityScale", &Body2D::_gravityScale);
}

void RegisterEnginePhysics2DTypes(TypeRegistry& registry) {
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
  registry.Register<CapsuleCollider2D>();
  registry.Register<PolygonCollider2D>();
  registry.Register<Body2D>();
}

}  // namespace engine
