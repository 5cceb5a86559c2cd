// Feeds arbitrary component records (the serialised fields scenes carry) into a stroke, its
// tracing thumb with auto-completion, the traced-stroke ribbon and the path dots, then drags the
// thumb along and off the stroke for a few frames: every call and frame must end, the progress
// stays in [0, 1] once judged, and the ribbon's mesh keeps its size bound and valid indices.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/loop/engine.h"
#include "engine/math/rect.h"
#include "engine/modules/install_modules.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/drag_point_animator.h"
#include "toolkit/tracing/drag_point_auto_complete.h"
#include "toolkit/tracing/drag_point_events.h"
#include "toolkit/tracing/spline_path_point_builder_amount.h"
#include "toolkit/tracing/spline_path_points_blink_animation.h"
#include "toolkit/tracing/spline_path_points_handler.h"
#include "toolkit/tracing/spline_path_simple_point.h"
#include "toolkit/tracing/spline_sliced_mesh.h"
#include "toolkit/tracing/spline_sliced_mesh_builder.h"

namespace {

using namespace Zarn::Game::LearnWrite;
using engine::fuzz::Require;
using engine::fuzz::TryLoadRecord;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 16 * 1024;

void CheckMesh(const engine::Mesh& mesh) {
  // The size bound: the columns of a ribbon times its sample limit plus two extra rows.
  constexpr auto kMaxVertices =
      SplineSlicedMeshBuilder::kColumns * (SplineSlicedMeshBuilder::kMaxSamples + 2);
  Require(mesh.vertexCount() <= kMaxVertices);
  for (const std::int32_t index : mesh.triangles()) {
    // Indices are signed, so a negative one has to be ruled out as well as one past the last
    // vertex.
    Require(index >= 0 && index < mesh.vertexCount());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The engine is built once and kept for all later inputs, so each run has to destroy what it
  // created before it returns.
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(engine::InstallModules);
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& root = engine::SceneObject::Create("root");
  // Keeps the whole tree off until the records are loaded and the references are set, so the
  // components start with their final fields.
  root.SetActive(false);
  auto& stroke = root.AddComponent<Zarn::Splines::ZarnSpline>();
  // The same text is offered to every component below, so one input can fill several of them at
  // once.
  TryLoadRecord(text, stroke);

  engine::SceneObject& thumb = engine::SceneObject::Create("thumb", root.transform());
  thumb.AddComponent<DragPointEvents>();
  auto& thumbAnimator = thumb.AddComponent<DragPointAnimator>();
  auto& dragPoint = thumb.AddComponent<DragPoint>();
  auto& autoComplete = thumb.AddComponent<DragPointAutoComplete>();
  TryLoadRecord(text, thumbAnimator);
  TryLoadRecord(text, dragPoint);
  TryLoadRecord(text, autoComplete);
  // The references are set after the records are loaded, so the wiring holds whatever the input
  // wrote.
  dragPoint.SetSpline(&stroke);
  dragPoint.SetAnimator(&thumbAnimator);
  autoComplete.SetSpline(&stroke);

  engine::SceneObject& ribbonObject = engine::SceneObject::Create("ribbon", root.transform());
  auto& filter = ribbonObject.AddComponent<engine::MeshFilter>();
  ribbonObject.AddComponent<engine::MeshRenderer>();
  auto& ribbon = ribbonObject.AddComponent<SplineSlicedMesh>();
  TryLoadRecord(text, ribbon);
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(8, 8);
  auto& sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8.0f, 0,
                                        engine::SpriteMeshType::FullRect, {2, 2, 2, 2});
  ribbon.SetSpline(&stroke);
  ribbon.SetSprite(&sprite);

  engine::SceneObject& dots = engine::SceneObject::Create("dots", root.transform());
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& dot = engine::SceneObject::Create("dot", dots.transform());
    // The four dots stand at x = -1.5, -0.5, 0.5 and 1.5, spread evenly around the origin.
    dot.transform().SetPosition({static_cast<float>(i) - 1.5f, 0.5f, 0});
    auto& dotSprite = dot.AddComponent<engine::SpriteRenderer>();
    dot.AddComponent<SplinePathSimplePoint>().SetMain(&dotSprite);
  }
  auto& handler = dots.AddComponent<SplinePathPointsHandler>();
  auto& growing = dots.AddComponent<SplinePathPointBuilderAmount>();
  auto& blink = dots.AddComponent<SplinePathPointsBlinkAnimation>();
  TryLoadRecord(text, handler);
  TryLoadRecord(text, growing);
  TryLoadRecord(text, blink);
  handler.SetSpline(&stroke);
  handler.SetDragPoint(&dragPoint);

  root.SetActive(true);
  // Taken after activation and before the first drag, so the loop can tell a loaded progress from
  // a judged one.
  const float judgedFrom = dragPoint.amount();
  for (int frame = 0; frame < 4; ++frame) {
    // Over the four frames x runs through -1, 0, 1 and 2. Each is judged at y = 0 and again at y =
    // 2, both times with the width test asked for.
    const float x = -1.0f + static_cast<float>(frame);
    dragPoint.ApplyThumbProjection({x, 0.0f, 0.0f}, true);
    dragPoint.ApplyThumbProjection({x, 2.0f, 0.0f}, true);
    // The range is required only of progress that moved from a finite start below 1. A record may
    // load a value such as -3, which stays until a position is accepted and breaks no rule before
    // that.
    if (std::isfinite(judgedFrom) && judgedFrom < 1.0f && dragPoint.amount() != judgedFrom) {
      Require(dragPoint.amount() >= 0.0f && dragPoint.amount() <= 1.0f);
    }
    // Completion is asked for once, in the second frame, so frames run both before and after the
    // request.
    if (frame == 1) autoComplete.TryComplete({});
    // Stands in for the animation by writing 0, 0.25, 0.5 and 0.75. It never reaches 1 within
    // these frames.
    autoComplete.SetAnimatorAmount(0.25f * static_cast<float>(frame));
    engine.Tick(1.0 / 60.0);
    // Checked after the tick, so it sees the mesh as that frame left it.
    CheckMesh(filter.mesh());
  }

  // The tree goes first because the ribbon refers to the sprite, then the sprite because it was
  // made from the texture. The last tick runs a frame with all of them gone, where a callback left
  // behind would show itself.
  engine::DestroyNow(root);
  engine::DestroyNow(sprite);
  engine::DestroyNow(texture);
  engine.Tick(1.0 / 60.0);
  return 0;
}
