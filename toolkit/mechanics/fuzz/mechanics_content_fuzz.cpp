// Feeds arbitrary component records (the serialised fields scenes carry) into a draggable with
// every reaction, then drags it onto a receiver and lets it settle for a few frames: every frame
// must end, and with settings in a sane range the piece's pose stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/serialize/json_utility.h"
#include "toolkit/mechanics/drag_drop.h"
#include "toolkit/mechanics/drag_drop_reactions.h"
#include "toolkit/mechanics/drag_drop_receivers.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace {

using namespace Zarn::Game::Mechanics;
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

template <class T>
void Load(std::string_view text, T& component) {
  try {
    engine::JsonUtility::FromJsonOverwrite(text, component);
  } catch (const engine::JsonError&) {
  }
}

bool Sane(float v) { return std::isfinite(v) && std::fabs(v) <= kSane; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = QuietEngine();
  if (size > kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  engine::SceneObject& cameraObject = engine::SceneObject::Create("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 0, -10});
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  engine::SceneObject& movers = engine::SceneObject::Create("Movers");
  movers.SetTag("LerpService");
  movers.AddComponent<Zarn::Game::Movers::LerpMoverService>();
  engine::SceneObject& slot = engine::SceneObject::Create("Slot");
  slot.transform().SetPosition({2, 0, 0});
  slot.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
  auto& receiver = slot.AddComponent<DragDropReceiver>();

  engine::SceneObject& piece = engine::SceneObject::Create("Piece");
  piece.SetActive(false);
  piece.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
  auto& drag = piece.AddComponent<DragDrop>();
  auto& receivers = piece.AddComponent<DragDropColliderReceivers2d>();
  auto& lerp = piece.AddComponent<DragDropLerpPosition>();
  auto& scale = piece.AddComponent<DragDropLerpScale>();
  auto& order = piece.AddComponent<DragDropOrder>();
  auto& tweens = piece.AddComponent<DragDropTweens>();
  auto& apply = piece.AddComponent<DragDropPositionOnApplyReceiver>();
  Load(text, drag);
  Load(text, lerp);
  Load(text, scale);
  Load(text, order);
  Load(text, tweens);
  Load(text, apply);
  drag._dragDropPosition = &lerp;
  piece.SetActive(true);

  receivers.ReportReceiverEnterContact(receiver);
  const Vec3 from = camera.WorldToScreenPoint({0, 0, 0});
  const Vec3 to = camera.WorldToScreenPoint({2, 0, 0});
  drag.BeginDrag({from.x, from.y, 0});
  engine.Tick(1.0 / 60.0);
  drag.Drag({to.x, to.y, 0});
  engine.Tick(1.0 / 60.0);
  drag.EndDrag({to.x, to.y, 0});
  for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0 / 60.0);

  const bool sane = Sane(lerp._lerpConfig.k) && Sane(lerp._lerpConfig.eps) && Sane(scale.k) &&
                    Sane(scale.eps) && Sane(scale._dragScale) && Sane(scale._defaultScale) &&
                    Sane(tweens._dragScale) && Sane(tweens._defaultScale) &&
                    Sane(tweens._duration) && tweens._duration >= 0;
  Require(!sane ||
          (Finite(piece.transform().position()) && Finite(piece.transform().localScale())));

  engine::DestroyNow(piece);
  engine::DestroyNow(slot);
  engine::DestroyNow(movers);
  engine::DestroyNow(cameraObject);
  engine.Tick(1.0 / 60.0);
  return 0;
}
