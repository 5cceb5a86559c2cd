/*
 * Turns the recent movement of a bone into a force vector for the fur's material. Each physics
 * step compares the bone's position with a short history of earlier ones, sums the differences,
 * scales and clamps the sum and sends it to the material. Awake fetches the material and puts the
 * first position in the history.
 */
#include "toolkit/sprite_effects/zarn_fur.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/renderer.h"
#include "engine/log/log.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Fx::Fur {

void ZarnFur::Describe(engine::TypeBuilder<ZarnFur>& b) {
  b.name(std::string(kEngineTypeName))
      .field("listenBone", &ZarnFur::listenBone)
      .field("scale", &ZarnFur::scale)
      .field("framesCount", &ZarnFur::framesCount)
      .field("clampForce", &ZarnFur::clampForce)
      .onAfterDeserialize(&ZarnFur::OnAfterDeserialize);
}

void ZarnFur::OnAfterDeserialize() {
  // Only the upper limit is enforced. A count of 0 passes and leaves PhysicsStep with an empty
  // history, hence no force.
  if (framesCount <= kMaxFramesCount) return;
  engine::Log::Error("ZarnFur '" + name() + "': framesCount " + std::to_string(framesCount) +
                     " is above the limit of " + std::to_string(kMaxFramesCount) + "; using " +
                     std::to_string(kMaxFramesCount));
  framesCount = kMaxFramesCount;
}

void ZarnFur::Awake() {
  if (engine::Renderer* renderer = GetComponent<engine::Renderer>())
    _material = &renderer->material();
  if (listenBone) _prevPositions.push_back(listenBone->position());
}

void ZarnFur::PhysicsStep() {
  if (!listenBone) return;
  // Trimming comes before the sum, so at most framesCount old positions count. The loop lets a
  // lowered framesCount take effect within one step.
  while (!_prevPositions.empty() &&
         static_cast<std::int64_t>(_prevPositions.size()) > std::int64_t{framesCount}) {
    _prevPositions.pop_front();
  }
  const engine::Vec3 current = listenBone->position();
  engine::Vec3 force;
  // The sum points against the motion: with 0, 1 and 2 remembered and the bone now at 3, it is -3
  // - 2 - 1 = -6. A bone at rest ends up with 0.
  for (const engine::Vec3& old : _prevPositions) force += old - current;
  force *= scale;
  force = {clampForce.Clamp(force.x), clampForce.Clamp(force.y), clampForce.Clamp(force.z)};
  if (_material) _material->SetVector(kForceGlobal, engine::Vec4(force.x, force.y, force.z, 0));
  // Added after the sum, since the current position compared with itself would contribute nothing.
  _prevPositions.push_back(current);
}

void ZarnFur::TestColors() const {
  const engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr) {
    engine::Log::Error("ZarnFur '" + name() + "': no mesh to test");
    return;
  }
  const std::vector<engine::Color>& colors = mesh->colors();
  constexpr std::size_t kShown = 100;
  const auto logRun = [&colors](std::size_t from) {
    for (std::size_t i = from; i < std::min(colors.size(), from + kShown); ++i) {
      engine::Log::Info(std::to_string(colors[i].a));
    }
  };
  // The two runs overlap below 200 colours: with 150, the first logs entries 0 to 99 and the
  // second 75 to 149.
  logRun(0);
  logRun(colors.size() / 2);
}

}  // namespace Zarn::Fx::Fur
