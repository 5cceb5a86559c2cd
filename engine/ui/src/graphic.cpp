/*
 * Gives UI graphics their shared basics and turns their shapes into clipped world-space triangles.
 * A graphic calls Begin on the drawing context to choose material and texture, then adds quads or
 * polygons. Each polygon is moved into canvas space, faded, cut to the clip rectangle if there is
 * one, and sent to the sink as a triangle fan. The context remembers the current run, so Begin
 * opens a new one only when something differs.
 */
#include "engine/ui/graphic.h"

#include <array>
#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_state.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& b) {
  b.name("Engine.UI.Graphic")
      .field("color", &Graphic::_color)
      .field("material", &Graphic::_material)
      .field("hitTarget", &Graphic::_hitTarget);
}

void Graphic::Awake() { sceneObject().GetOrAddComponent<RectTransform>(); }

const Material& Graphic::materialForRendering() const {
  if (const Material* own = _material.get()) return *own;
  return *detail::Ui().defaultMaterial;
}

RectTransform& Graphic::rectTransform() const {
  return sceneObject().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  // The climb does not stop at the first canvas: each one found higher up replaces the last, so
  // the topmost wins. Null if there is none.
  Canvas* root = nullptr;
  for (const Transform* at = &transform(); at != nullptr; at = at->parent()) {
    if (Canvas* found = at->GetComponent<Canvas>()) root = found;
  }
  return root;
}

bool Graphic::HitsLocalPoint(Vec2 local, const Rect& r) const {
  // Points exactly on an edge count as hits, and a NaN coordinate fails the comparisons.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Drawing context.

void UiDrawContext::Begin(const Material& material, const Texture* texture,
                          const MaterialPropertyBlock* overrides) {
  // Consecutive graphics with the same material, texture and overrides share one run of
  // triangles.
  if (_runMaterial != &material || _runTexture != texture || _runOverrides != overrides) {
    _sink.Begin(material, texture, nullptr, overrides);
    _runMaterial = &material;
    _runTexture = texture;
    _runOverrides = overrides;
  }
  _begun = true;
}

namespace {

// Room for clipping: a convex polygon gains at most one corner per clip edge, so 8 corners grow to
// at most 12.
constexpr std::size_t kMaxCorners = 16;

struct ClipVertex {
  Vec3 position;  // canvas space
  Vec2 uv;
  Color color;
};

ClipVertex Between(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          Color::LerpUnclamped(a.color, b.color, t)};
}

// Keeps the part of the polygon where `inside` (a signed distance) is not negative.
template <class Distance>
std::size_t ClipAgainst(const ClipVertex* in, std::size_t count, ClipVertex* out,
                        Distance distance) {
  std::size_t kept = 0;
  // Each corner can write two vertices, hence the check for two free places before it is handled.
  for (std::size_t i = 0; i < count && kept + 2 <= kMaxCorners; ++i) {
    const ClipVertex& current = in[i];
    const ClipVertex& next = in[(i + 1) % count];
    const float dc = distance(current.position);
    const float dn = distance(next.position);
    if (dc >= 0.0f) out[kept++] = current;
    // The edge crosses the border, so the crossing point is added. With distances 3 and -1, t is 3
    // / 4, three quarters of the way to `next`. The signs differ here, so the divisor is not zero.
    if ((dc >= 0.0f) != (dn >= 0.0f)) out[kept++] = Between(current, next, dc / (dc - dn));
  }
  return kept;
}

}  // namespace

void UiDrawContext::AddPolygon(std::span<const UiVertex> corners) {
  // Without a Begin there is no run to add to, so the polygon is dropped.
  if (!_begun || corners.size() < 3 || corners.size() > 8) return;
  std::array<ClipVertex, kMaxCorners> a{};
  std::array<ClipVertex, kMaxCorners> b{};
  std::size_t count = corners.size();
  for (std::size_t i = 0; i < count; ++i) {
    Color color = corners[i].color;
    color.a *= _alpha;
    a[i] = {_elementToCanvas.MultiplyPoint3x4({corners[i].position.x, corners[i].position.y, 0}),
            corners[i].uv, color};
  }
  if (_clipped) {
    const Rect clip = _clip;
    // One pass per side, each reading what the previous one wrote. The number of passes is even,
    // so the result ends up back in `a`, which the code below reads.
    count = ClipAgainst(a.data(), count, b.data(), [&](Vec3 p) { return p.x - clip.xMin(); });
    count = ClipAgainst(b.data(), count, a.data(), [&](Vec3 p) { return clip.xMax() - p.x; });
    count = ClipAgainst(a.data(), count, b.data(), [&](Vec3 p) { return p.y - clip.yMin(); });
    count = ClipAgainst(b.data(), count, a.data(), [&](Vec3 p) { return clip.yMax() - p.y; });
    // Nothing with an area is left inside the clip rectangle.
    if (count < 3) return;
  }
  const std::uint32_t first =
      _sink.AddVertex(_canvasToWorld.MultiplyPoint3x4(a[0].position), a[0].uv, a[0].color);
  for (std::size_t i = 1; i < count; ++i) {
    _sink.AddVertex(_canvasToWorld.MultiplyPoint3x4(a[i].position), a[i].uv, a[i].color);
  }
  // A fan from the first corner: n corners give n - 2 triangles, so a quad gives (0, 1, 2) and (0,
  // 2, 3). This fills the shape properly only if it is convex. Indices are counted on from
  // `first`, so the sink must number vertices in a row.
  for (std::size_t i = 1; i + 1 < count; ++i) {
    _sink.AddTriangle(first, first + static_cast<std::uint32_t>(i),
                      first + static_cast<std::uint32_t>(i + 1));
  }
}

void UiDrawContext::AddQuad(const Rect& local, const Rect& uv, Color color) {
  const std::array<UiVertex, 4> corners{{
      {{local.xMin(), local.yMin()}, {uv.xMin(), uv.yMin()}, color},
      {{local.xMax(), local.yMin()}, {uv.xMax(), uv.yMin()}, color},
      {{local.xMax(), local.yMax()}, {uv.xMax(), uv.yMax()}, color},
      {{local.xMin(), local.yMax()}, {uv.xMin(), uv.yMax()}, color},
  }};
  AddPolygon(corners);
}

}  // namespace engine
