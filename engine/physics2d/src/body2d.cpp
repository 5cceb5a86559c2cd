#include "engine/physics2d/body2d.h"

#include "engine/core/transform.h"

namespace engine {

Vec2 Body2D::position() const {
  const Vec3 world = transform().position();
  return {world.x, world.y};
}

void Body2D::SetPosition(Vec2 position) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.position().z});
}

}  // namespace engine
