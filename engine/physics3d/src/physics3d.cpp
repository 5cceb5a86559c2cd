/*
 * Creates the 3D world in the engine's context, then has each fixed step look it up and advance it
 * by the delta time.
 */
#include "engine/physics3d/physics3d.h"

#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/loop/engine.h"
#include "physics3d_world.h"

namespace engine {

void Physics3D::Install(Engine& engine) {
  engine.context().Emplace<detail::Physics3DWorld>();
  engine.AddPhaseHandler(FramePhase::FixedStep, [] {
    detail::Physics3DWorld::Get().Step(static_cast<float>(Time::deltaTime()));
  });
}

}  // namespace engine
