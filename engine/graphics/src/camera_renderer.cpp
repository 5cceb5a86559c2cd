/*
 * Turns the renderers a camera sees into one rasterizer pass over its target. Render culls and
 * orders them, then each renderer's Draw fills the shared frame through a DrawSink: Begin opens a
 * draw, and AddVertex and AddTriangle extend the latest one. Rasterize then projects the vertices
 * to pixels and hands over the draws together with the clear. RenderOverlay takes the same path
 * for a given list, without culling or sorting. Both reset and refill the one frame in the
 * graphics state, so a pass must finish before another begins.
 */
#include "camera_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_sink.h"
#include "engine/graphics/frustum.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sorting_group.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "graphics_state.h"

namespace engine {
namespace detail {

// Compares level by level from the outermost, and the first difference decides. A sprite of order
// -100 in a group of order 5 therefore still draws after a lone sprite of order 3 on the same
// layer, because 5 is compared with 3 first.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  const int common = std::min(a.levelCount, b.levelCount);
  for (int i = 0; i < common; ++i) {
    const SortLevel& x = a.levels[static_cast<std::size_t>(i)];
    const SortLevel& y = b.levels[static_cast<std::size_t>(i)];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.distance != y.distance) return x.distance > y.distance;  // back to front
    if (x.creation != y.creation) return x.creation < y.creation;
  }
  return a.levelCount < b.levelCount;
}

}  // namespace detail

void DrawSink::Begin(const Material& material, const Texture* mainTexture,
                     const StencilState* stencil, const MaterialPropertyBlock* overrides) {
  detail::RenderFrame& frame = _frame;
  // Consecutive draws with the same values share one resolved view (sprites of one sheet).
  const bool reuse = frame.viewCount > 0 && overrides == nullptr &&
                     frame.lastOverrides == nullptr && frame.lastMaterial == &material &&
                     frame.lastMainTexture == mainTexture && frame.lastBlock == _block;
  // Reuse is judged by address, not content, so a material or block must keep its values between
  // consecutive draws that share it. Draws with overrides get a view of their own.
  if (!reuse) {
    // Grows the list only when no slot is left over; otherwise an existing slot is overwritten.
    if (frame.views.size() <= frame.viewCount) frame.views.emplace_back();
    detail::ResolveMaterial(material, mainTexture, _block, overrides, frame.views[frame.viewCount]);
    ++frame.viewCount;
    frame.lastMaterial = &material;
    frame.lastMainTexture = mainTexture;
    frame.lastBlock = _block;
    frame.lastOverrides = overrides;
  }
  detail::DrawRecord& record = frame.records.emplace_back();
  record.firstVertex = static_cast<std::uint32_t>(frame.vertices.size());
  record.firstIndex = static_cast<std::uint32_t>(frame.indices.size());
  // An index rather than a pointer, because later draws may grow the list of views and move them.
  record.view = frame.viewCount - 1;
  record.shader = &material.shader();
  record.stencil = stencil != nullptr ? *stencil : material.shader().stencil;
}

std::uint32_t DrawSink::AddVertex(Vec3 position, Vec2 uv, Color color) {
  detail::RenderFrame& frame = _frame;
  if (frame.records.empty()) return 0;  // no Begin: dropped
  detail::DrawRecord& record = frame.records.back();
  frame.vertices.push_back({position, uv, color});
  // Numbers restart at 0 with each Begin. After a first draw of 4 vertices, the next draw's first
  // vertex sits at place 4 in the frame but is returned as 0, which fits the span Rasterize cuts
  // from firstVertex.
  return record.vertexCount++;
}

// The arguments are numbers AddVertex returned since the latest Begin; those of an earlier draw
// would pick other vertices.
void DrawSink::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  detail::RenderFrame& frame = _frame;
  if (frame.records.empty()) return;
  detail::DrawRecord& record = frame.records.back();
  frame.indices.insert(frame.indices.end(), {a, b, c});
  record.indexCount += 3;
}

namespace {

struct View {
  Vec3 position;
  Quat inverseRotation;
  Vec3 forward;
  float halfWidth;
  float halfHeight;
  int width;
  int height;
};

float DistanceAlong(const View& view, Vec3 point) {
  const float distance = Vec3::Dot(point - view.position, view.forward);
  // NaN is the one value unequal to itself. Left in, it would break the consistent ordering
  // std::sort requires.
  return distance == distance ? distance : 0.0f;  // NaN sorts as 0
}

// The renderer's place in the draw order: the enabled sorting groups around it, outermost
// first, then the renderer itself.
void PlaceInOrder(detail::DrawItem& item, const Renderer& renderer, const Bounds& bounds,
                  const View& view, bool groupsLive) {
  const SortingGroup* groups[detail::DrawItem::kMaxLevels * 4];
  int groupCount = 0;
  if (groupsLive) {
    renderer.VisitComponentsInParents(false, [&](Component& component) {
      if (auto* group = dynamic_cast<SortingGroup*>(&component)) {
        if (group->enabled() && groupCount < static_cast<int>(std::size(groups))) {
          groups[groupCount++] = group;
        }
      }
      return true;
    });
  }
  // One level is kept back for the renderer itself. When the groups don't all fit, the innermost
  // are left out: with room for 4 levels and 5 groups, the loop takes entries 4, 3 and 2, the
  // outermost three.
  const int kept = std::min(groupCount, detail::DrawItem::kMaxLevels - 1);
  item.levelCount = 0;
  for (int i = groupCount - 1; i >= groupCount - kept; --i) {
    const SortingGroup& group = *groups[i];
    item.levels[static_cast<std::size_t>(item.levelCount++)] = {
        SortingLayer::GetLayerValueFromName(group.sortingLayerName()), group.sortingOrder(),
        DistanceAlong(view, group.transform().position()), group.id()};
  }
  item.levels[static_cast<std::size_t>(item.levelCount++)] = {
      SortingLayer::GetLayerValueFromName(renderer.sortingLayerName()), renderer.sortingOrder(),
      DistanceAlong(view, bounds.center), renderer.id()};
}

// Remembers the camera's id, not the text, so a camera that has warned once stays silent for any
// later message too.
void WarnOnce(detail::GraphicsState& state, const Camera& camera, const std::string& message) {
  if (std::find(state.warnedCameras.begin(), state.warnedCameras.end(), camera.id()) !=
      state.warnedCameras.end()) {
    return;
  }
  state.warnedCameras.push_back(camera.id());
  Log::Warning(message);
}

// World to target pixels (the view's centre is the target's centre), then the clear and the
// draws.
void Rasterize(detail::RenderFrame& frame, const View& view, RenderTexture& target,
               const RasterClear& clear) {
  frame.projected.resize(frame.vertices.size());
  // Pixels per world unit: a target 800 wide showing a half width of 8 gives 50, so a point 2
  // units right of the centre lands at 2 * 50 + 400 = 500.
  const float toPixelsX = static_cast<float>(view.width) * 0.5f / view.halfWidth;
  const float toPixelsY = static_cast<float>(view.height) * 0.5f / view.halfHeight;
  for (std::size_t i = 0; i < frame.vertices.size(); ++i) {
    const detail::WorldVertex& vertex = frame.vertices[i];
    const Vec3 local = view.inverseRotation * (vertex.position - view.position);
    frame.projected[i] = {{local.x * toPixelsX + static_cast<float>(view.width) * 0.5f,
                           local.y * toPixelsY + static_cast<float>(view.height) * 0.5f},
                          vertex.uv,
                          vertex.color};
  }

  for (const detail::DrawRecord& record : frame.records) {
    if (record.indexCount == 0) continue;
    RasterDraw& draw = frame.draws.emplace_back();
    // The spans point into the frame's lists, which have reached their final size by now; growing
    // them before the rasterizer is done would leave the spans dangling.
    draw.vertices = std::span<const RasterVertex>(frame.projected.data() + record.firstVertex,
                                                  record.vertexCount);
    draw.indices =
        std::span<const std::uint32_t>(frame.indices.data() + record.firstIndex, record.indexCount);
    draw.fragment = record.shader->fragment;
    draw.kind = record.shader->kind;
    draw.material = &frame.views[record.view];
    draw.blend = record.shader->blend;
    draw.stencil = record.stencil;
    draw.colorWrite = record.shader->colorWrite;
  }

  // The stencil is touched only by draws that test or write it; a clear of it waits for one.
  const bool usesStencil =
      std::any_of(frame.draws.begin(), frame.draws.end(),
                  [](const RasterDraw& draw) { return draw.stencil.active(); });
  RasterClear passClear = clear;
  // With no draw using the stencil, the pass gets no stencil pointer and could not clear it, so
  // the target is told to do it later. Otherwise the clear stays in the pass, along with the
  // colour.
  if (clear.stencil && !usesStencil) {
    target.ClearStencilLater(clear.stencilValue);
    passClear.stencil = false;
  }
  RasterTarget raster;
  // Asking for the mutable storage also raises the texture's version, so a pass counts as a change
  // even when it draws nothing.
  raster.color = target.mutableStorage().data();
  raster.stencil = !usesStencil || target.stencil().empty() ? nullptr : target.stencil().data();
  raster.width = target.width();
  raster.height = target.height();
  raster.format = target.format();
  Rasterizer::Draw(raster, passClear, frame.draws, &frame.scratch);
}

}  // namespace

void CameraRenderer::Render(Camera& camera) {
  detail::GraphicsState& state = detail::Graphics();
  RenderTexture* target = camera.targetTexture();
  if (target == nullptr) target = &detail::ScreenBuffer(state);
  target->Create();

  // Cleared with the draws, band by band.
  RasterClear clear;
  switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor:
      clear.color = true;
      clear.value = camera.backgroundColor();
      clear.stencil = true;
      break;
    // Keeps the colours already there but drops the old mask shapes, so this camera draws over an
    // earlier one with its own masks.
    case CameraClearFlags::Depth:
      clear.stencil = true;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (!camera.orthographic()) {
    // Cleared at once, since the return below skips the pass that would otherwise carry the clear.
    target->Clear(clear.stencil, clear.color, clear.value);
    WarnOnce(
        state, camera,
        "Camera '" + camera.name() + "' is a perspective camera: only orthographic cameras draw");
    return;
  }

  const Transform& eye = camera.transform();
  View view;
  view.position = eye.position();
  view.inverseRotation = Quat::Inverse(eye.rotation());
  view.forward = eye.forward();
  // The orthographic size is half the visible height: 5 shows 10 world units from bottom to top.
  view.halfHeight = camera.orthographicSize();
  view.halfWidth = view.halfHeight * camera.aspect();
  view.width = target->width();
  view.height = target->height();

  const Frustum::Planes planes = Frustum::FromCamera(camera);
  const std::uint32_t mask = camera.cullingMask();
  // Before anything is gathered, so the values they set are the ones drawn.
  detail::TellWillRender(state, planes, mask);

  detail::RenderFrame& frame = state.frame;
  frame.Reset();
  state.renderers.ForEach([&](Renderer* renderer) {
    const int layer = renderer->sceneObject().layer();
    // The range check has to come before the shift, as shifting a 32-bit value by a negative
    // amount or by 32 and more is undefined.
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) return;
    if (!renderer->IsDrawnBy(camera)) return;
    const Bounds bounds = renderer->bounds();
    if (!Frustum::Intersects(planes, bounds)) return;
    detail::DrawItem& item = frame.items.emplace_back();
    item.renderer = renderer;
    PlaceInOrder(item, *renderer, bounds, view, state.liveSortingGroups > 0);
  });
  // Masks write the stencil before anything else draws.
  const auto firstColor =
      std::stable_partition(frame.items.begin(), frame.items.end(),
                            [](const detail::DrawItem& item) { return item.renderer->isMask(); });
  // Sorting the two parts separately keeps masks in front, whatever their layer or order.
  std::sort(frame.items.begin(), firstColor, detail::DrawsBefore);
  std::sort(firstColor, frame.items.end(), detail::DrawsBefore);

  DrawSink sink(frame);
  for (const detail::DrawItem& item : frame.items) {
    // Set before Draw because Begin resolves the material with it; a block left from the previous
    // renderer would otherwise tint this one.
    sink._block = item.renderer->HasPropertyBlock() ? &item.renderer->propertyBlock() : nullptr;
    item.renderer->Draw(sink);
  }
  Rasterize(frame, view, *target, clear);
}

void CameraRenderer::RenderOverlay(RenderTexture& target,
                                   std::span<const Renderer* const> renderers) {
  target.Create();
  View view;
  view.width = target.width();
  view.height = target.height();
  // Half extents of half the target make one world unit one pixel, and the view's position puts
  // the world origin at the bottom-left corner. On an 800 x 600 target, a vertex at (10, 20)
  // becomes (-390, -280) in the view and lands on pixel position (10, 20).
  view.halfWidth = static_cast<float>(view.width) * 0.5f;
  view.halfHeight = static_cast<float>(view.height) * 0.5f;
  view.position = Vec3(view.halfWidth, view.halfHeight, 0.0f);
  view.inverseRotation = Quat::identity;
  view.forward = Vec3::forward;

  detail::RenderFrame& frame = detail::Graphics().frame;
  frame.Reset();
  DrawSink sink(frame);
  // List order is drawing order: later renderers cover earlier ones, and layers, sorting groups
  // and bounds are not consulted.
  for (const Renderer* renderer : renderers) {
    sink._block = renderer->HasPropertyBlock() ? &renderer->propertyBlock() : nullptr;
    renderer->Draw(sink);
  }
  // The same default clear a camera uses for CameraClearFlags::Nothing, so the overlay goes on top
  // of the picture already in the target.
  Rasterize(frame, view, target, RasterClear{});
}

}  // namespace engine
