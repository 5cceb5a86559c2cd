// Feeds arbitrary mover-service records (the serialised fields scenes carry) into a service with
// value, velocity and angular joints, then runs a few frames: every frame must end, and with
// settings in a sane range every smoothed value stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/physics3d/body3d.h"
#include "engine/serialize/json_utility.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace {

using namespace Zarn::Game::Movers;
using engine::Quat;
using engine::Vec3;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 4 * 1024;
constexpr float kSane = 1e4f;

void Require(bool condition) {
  if (!condition) std::abort();
}

engine::Engine& QuietEngine() {
  static engine::Engine* const kEngine = [] {
    engine::Log::SetStderrEnabled(false);
    auto* made = new engine::Engine();  // lives for the whole fuzzing process
    engine::InstallModules(*made);
    return made;
  }();
  return *kEngine;
}

bool Sane(float value) { return std::isfinite(value) && std::fabs(value) <= kSane; }

bool Sane(const LerpConfig& c) { return Sane(c.k) && Sane(c.eps); }

bool Sane(const VelocityJointConfig& c) {
  return Sane(c.k) && Sane(c.eps) && Sane(c.velocityScale) && Sane(c.velocityLimit) &&
         Sane(c.terminateVelocityLimit);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = QuietEngine();
  if (size > kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  engine::SceneObject& root = engine::SceneObject::Create("LerpService");
  root.SetActive(false);
  auto& service = root.AddComponent<LerpMoverService>();
  try {
    engine::JsonUtility::FromJsonOverwrite(text, service);
  } catch (const engine::JsonError&) {
  }
  root.SetActive(true);

  engine::SceneObject& piece = engine::SceneObject::Create("Piece");
  engine::Body3D& body = piece.AddComponent<engine::Body3D>();
  service.AddJoint<Vec3>(std::make_shared<Core::LerpClientScaleTransform>(piece.transform()))
      .SetTargetPosition({2, 2, 2});
  auto velocity = service.AddJoint(std::make_shared<Core::LerpClientVelocityRigidbody>(body));
  velocity.SetTargetPosition({3, 1, 0});
  service.AddJoint(std::make_shared<Core::LerpClientAgularVelocityRigidbody>(body),
                   std::make_shared<Zarn::Game::Movers::Core::LerpMove::LerpClient<Quat>>(
                       Quat::AngleAxis(90, Vec3::up)));
  for (int frame = 0; frame < 4; ++frame) engine.Tick(1.0 / 60.0);
  velocity.Terminate();
  engine.Tick(1.0 / 60.0);

  const bool sane = Sane(service.config) && Sane(service.velocityJointConfig) &&
                    Sane(service.angularVelocityJointConfig);
  Require(!sane || (Finite(piece.transform().localScale()) && Finite(body.position()) &&
                    Finite(body.velocity()) && Finite(body.angularVelocity())));

  engine::DestroyNow(piece);
  engine::DestroyNow(root);
  engine.Tick(1.0 / 60.0);
  return 0;
}
