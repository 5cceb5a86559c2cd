/*
 * Describes the fields of the two settings types and registers them together with the service,
 * whose own fields are of these types.
 */
#include "toolkit/movers/movers_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace Zarn::Game::Movers {

namespace LerpMove = Core::LerpMove;

// A field of LerpConfig that is not listed here cannot be set by name from content.
void LerpMove::LerpConfig::Describe(engine::TypeBuilder<LerpConfig>& b) {
  b.field("k", &LerpConfig::k).field("eps", &LerpConfig::eps);
}

// One description serves both velocityJointConfig and angularVelocityJointConfig of the service,
// as they share this type.
void LerpMove::VelocityJointConfig::Describe(engine::TypeBuilder<VelocityJointConfig>& b) {
  b.field("velocityScale", &VelocityJointConfig::velocityScale)
      .field("velocityLimit", &VelocityJointConfig::velocityLimit)
      .field("terminateVelocityLimit", &VelocityJointConfig::terminateVelocityLimit)
      .field("k", &VelocityJointConfig::k)
      .field("eps", &VelocityJointConfig::eps);
}

void RegisterToolkitMoversTypes(engine::TypeRegistry& registry) {
  registry.Register<LerpMove::LerpConfig>();
  registry.Register<LerpMove::VelocityJointConfig>();
  registry.Register<LerpMoverService>();
}

}  // namespace Zarn::Game::Movers
