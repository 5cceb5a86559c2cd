// Feeds arbitrary component records (the serialised fields scenes carry) into a draggable with
// every reaction, then drags it onto a receiver and lets it settle for a few frames: every frame
// must end, and with settings in a sane range the piece's pose stays finite.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "toolkit/mechanics/drag_drop.h"
#include "toolkit/mechanics/drag_drop_reactions.h"
#include "toolkit/mechanics/drag_drop_receivers.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace {

using namespace Zarn::Game::Mechanics;
using engine::Vec3;
using engine::fuzz::IsFinite;
using engine::fuzz::IsSane;
using engine::fuzz::Require;
using engine::fuzz::TryLoadRecord;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 4 * 1024;

}  // namespace

// Each input builds a small scene, loads the same text into six components of the piece, plays one
// drag from the origin to the slot, checks the pose and takes the scene down again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once and kept for later inputs, so whatever an input adds to it must be removed before
  // returning.
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(engine::InstallModules);
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& cameraObject = engine::SceneObject::Create("Camera");
  cameraObject.SetTag("MainCamera");
  // Set back along z and orthographic, so the drag can be given as screen points projected from
  // world positions.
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
  // Inactive while it is put together, so the piece first becomes active with its loaded fields
  // and its position reaction in place.
  piece.SetActive(false);
  piece.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
  auto& drag = piece.AddComponent<DragDrop>();
  auto& receivers = piece.AddComponent<DragDropColliderReceivers2d>();
  auto& lerp = piece.AddComponent<DragDropLerpPosition>();
  auto& scale = piece.AddComponent<DragDropLerpScale>();
  auto& order = piece.AddComponent<DragDropOrder>();
  auto& tweens = piece.AddComponent<DragDropTweens>();
  auto& apply = piece.AddComponent<DragDropPositionOnApplyReceiver>();
  // The results are not looked at: a text that does not suit a component does not end the run, and
  // the drag goes ahead regardless.
  TryLoadRecord(text, drag);
  TryLoadRecord(text, lerp);
  TryLoadRecord(text, scale);
  TryLoadRecord(text, order);
  TryLoadRecord(text, tweens);
  TryLoadRecord(text, apply);
  // Set after loading, so that the drag uses this component whatever the record held.
  drag._dragDropPosition = &lerp;
  piece.SetActive(true);

  // The contact is reported by hand, so the receiver is known before the drag starts and does not
  // depend on a physics overlap.
  receivers.ReportReceiverEnterContact(receiver);
  const Vec3 from = camera.WorldToScreenPoint({0, 0, 0});
  const Vec3 to = camera.WorldToScreenPoint({2, 0, 0});
  drag.BeginDrag({from.x, from.y, 0});
  // A frame between the steps lets the reactions update while the drag is in progress, not just
  // after its end.
  engine.Tick(1.0 / 60.0);
  drag.Drag({to.x, to.y, 0});
  engine.Tick(1.0 / 60.0);
  drag.EndDrag({to.x, to.y, 0});
  for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0 / 60.0);

  // Only the numeric settings listed here decide whether the pose is checked. A duration of 0
  // still counts as sane, a negative one does not.
  const bool sane = IsSane(lerp._lerpConfig.k) && IsSane(lerp._lerpConfig.eps) && IsSane(scale.k) &&
                    IsSane(scale.eps) && IsSane(scale._dragScale) && IsSane(scale._defaultScale) &&
                    IsSane(tweens._dragScale) && IsSane(tweens._defaultScale) &&
                    IsSane(tweens._duration) && tweens._duration >= 0;
  // Reads as "sane settings imply a finite pose". With other settings the pose may be anything,
  // but the frames above must still have ended.
  Require(!sane ||
          (IsFinite(piece.transform().position()) && IsFinite(piece.transform().localScale())));

  // The camera and the mover service carry tags and the engine is shared, so leftovers would be
  // present in the next input's scene.
  engine::DestroyNow(piece);
  engine::DestroyNow(slot);
  engine::DestroyNow(movers);
  engine::DestroyNow(cameraObject);
  // One more frame with the objects gone, so that trouble left by destroying them shows up under
  // the input that caused it.
  engine.Tick(1.0 / 60.0);
  return 0;
}
