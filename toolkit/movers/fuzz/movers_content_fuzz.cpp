// Feeds arbitrary mover-service records (the serialised fields scenes carry) into a service with
// value, velocity and angular joints, then runs a few frames: every frame must end, and with
// settings in a sane range every smoothed value stays finite.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/physics3d/body3d.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace {

using namespace Zarn::Game::Movers;
using engine::Quat;
using engine::Vec3;
using engine::fuzz::IsFinite;
using engine::fuzz::IsSane;
using engine::fuzz::Require;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 4 * 1024;

// Joins the imported IsSane for single numbers, so a config passes only when each of its floats
// does.
bool IsSane(const LerpConfig& c) { return IsSane(c.k) && IsSane(c.eps); }

bool IsSane(const VelocityJointConfig& c) {
  return IsSane(c.k) && IsSane(c.eps) && IsSane(c.velocityScale) && IsSane(c.velocityLimit) &&
         IsSane(c.terminateVelocityLimit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made on the first input and reused by later ones, so each run has to destroy the objects it
  // creates.
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(engine::InstallModules);
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& root = engine::SceneObject::Create("LerpService");
  // Kept inactive until the record is loaded, so the service first becomes active with those
  // fields in place.
  root.SetActive(false);
  auto& service = root.AddComponent<LerpMoverService>();
  // No result is read: the run goes on with whatever settings the service then holds. Loading
  // comes before the joints because each joint copies its settings.
  engine::fuzz::TryLoadRecord(text, service);
  root.SetActive(true);

  engine::SceneObject& piece = engine::SceneObject::Create("Piece");
  engine::Body3D& body = piece.AddComponent<engine::Body3D>();
  service.AddJoint<Vec3>(std::make_shared<Core::LerpClientScaleTransform>(piece.transform()))
      .SetTargetPosition({2, 2, 2});
  auto velocity = service.AddJoint(std::make_shared<Core::LerpClientVelocityRigidbody>(body));
  velocity.SetTargetPosition({3, 1, 0});
  // A second client over the same body: it writes angular velocity while the joint above writes
  // linear velocity. Its target is passed in as an object instead of being set afterwards.
  service.AddJoint(std::make_shared<Core::LerpClientAgularVelocityRigidbody>(body),
                   std::make_shared<Zarn::Game::Movers::Core::LerpMove::LerpClient<Quat>>(
                       Quat::AngleAxis(90, Vec3::up)));
  // With the default k of 10, a step of 1/60 covers about 0.167 of the remaining distance, so four
  // steps leave about 0.48 of it.
  for (int frame = 0; frame < 4; ++frame) engine.Tick(1.0 / 60.0);
  velocity.Terminate();
  engine.Tick(1.0 / 60.0);

  const bool sane = IsSane(service.config) && IsSane(service.velocityJointConfig) &&
                    IsSane(service.angularVelocityJointConfig);
  // Settings outside the sane range only have to get this far without hanging. The values are read
  // before the piece and its body are destroyed below.
  Require(!sane || (IsFinite(piece.transform().localScale()) && IsFinite(body.position()) &&
                    IsFinite(body.velocity()) && IsFinite(body.angularVelocity())));

  // The piece goes first, while the service that holds clients over its transform and body still
  // exists.
  engine::DestroyNow(piece);
  engine::DestroyNow(root);
  engine.Tick(1.0 / 60.0);
  return 0;
}
