/*
 * Keeps enabled canvases in the shared UI state, fits screen-mode root canvases to the screen or
 * their camera, lays out the elements below and draws their graphics. UpdateLayoutNow places the
 * canvas first, then passes rectangles from parent to child, skipping that walk when its stamp
 * shows nothing changed. Draw makes a separate walk over the transforms as layout left them, so
 * layout must run first for current positions. PlaceForScreen and Draw leave a nested canvas to
 * its root.
 */
#include "engine/ui/canvas.h"

#include <array>
#include <cmath>

#include "canvas_walk.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/screen.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui_state.h"

namespace engine {

// The list ticket and the layout stamp are not copied: the copy gets its own ticket in OnEnable,
// and a shared one would let either canvas remove the other's entry.
Canvas::Canvas(const Canvas& other)
    : Renderer(other),
      _renderMode(other._renderMode),
      _worldCamera(other._worldCamera),
      _planeDistance(other._planeDistance),
      _scaleFactor(other._scaleFactor) {}

Canvas::~Canvas() {
  if (detail::UiState* state = detail::FindUi()) state->canvases.Remove(_canvasTicket);
}

void Canvas::Describe(TypeBuilder<Canvas>& b) {
  b.name("Engine.UI.Canvas");
  DescribeSorting(b);
  b.field("renderMode", &Canvas::_renderMode)
      .field("worldCamera", &Canvas::_worldCamera)
      .field("planeDistance", &Canvas::_planeDistance)
      .field("scaleFactor", &Canvas::_scaleFactor);
}

void Canvas::Awake() { sceneObject().GetOrAddComponent<RectTransform>(); }

void Canvas::OnEnable() {
  Renderer::OnEnable();
  _canvasTicket = detail::Ui().canvases.Add(this);
}

void Canvas::OnDisable() {
  Renderer::OnDisable();
  if (detail::UiState* state = detail::FindUi()) state->canvases.Remove(_canvasTicket);
  // Cleared so that the destructor's Remove does not use a ticket already given back.
  _canvasTicket = {};
}

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative, infinite and NaN factors all become 1e-5, since PlaceForScreen divides by the
  // factor.
  _scaleFactor = std::isfinite(factor) && factor > 1e-5f ? factor : 1e-5f;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* at = transform().parent(); at != nullptr; at = at->parent()) {
    if (at->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

Canvas& Canvas::rootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* at = &transform(); at != nullptr; at = at->parent()) {
    // The walk goes on past a match, so the topmost canvas wins even when objects without a canvas
    // lie between.
    if (Canvas* canvas = at->GetComponent<Canvas>()) root = canvas;
  }
  return *root;  // this canvas at least
}

bool Canvas::isOverlay() const {
  if (_renderMode == RenderMode::WorldSpace) return false;
  // A camera-mode canvas without a camera counts as overlay. PlaceForScreen relies on this when it
  // dereferences _worldCamera after its overlay branch.
  return _renderMode != RenderMode::ScreenSpaceCamera || !_worldCamera;
}

Camera* Canvas::eventCamera() const {
  if (isOverlay()) return nullptr;
  if (Camera* camera = _worldCamera.get()) return camera;
  return Camera::main();
}

RectTransform& Canvas::rectTransform() const {
  return sceneObject().GetOrAddComponent<RectTransform>();
}

namespace {

// Pose changes mark the whole tree below for new world matrices: only real changes are made.
void SetPose(Transform& transform, Vec3 position, Quat rotation, float scale) {
  if (!(transform.localRotation() == rotation)) transform.SetLocalRotation(rotation);
  if (!(transform.localScale() == Vec3(scale, scale, scale))) {
    transform.SetLocalScale({scale, scale, scale});
  }
  // The position comes in world space and is converted for the parent; rotation and scale are
  // already local values.
  const Transform* parent = transform.parent();
  const Vec3 local = parent != nullptr ? parent->InverseTransformPoint(position) : position;
  if (!(transform.localPosition() == local)) transform.SetLocalPosition(local);
}

// With both anchors at zero the anchors span nothing, so the element's size is exactly its
// sizeDelta, whatever rectangle lies above.
void SetRect(RectTransform& element, Vec2 size) {
  if (!(element.anchorMin() == Vec2::zero)) element.SetAnchorMin(Vec2::zero);
  if (!(element.anchorMax() == Vec2::zero)) element.SetAnchorMax(Vec2::zero);
  if (!(element.sizeDelta() == size)) element.SetSizeDelta(size);
}

}  // namespace

bool Canvas::ScreenPointToWorld(Vec2 screen, Vec3& world, float& distance) const {
  const Transform& root = rootCanvas().transform();
  const Camera* camera = eventCamera();
  distance = 0.0f;
  if (camera == nullptr) {
    // No camera on a canvas that is not overlay means world space without a main camera, so there
    // is no ray to cast.
    if (!isOverlay()) return false;
    world = {screen.x, screen.y, root.position().z};
    return true;
  }
  const Ray ray = camera->ScreenPointToRay(Vec3(screen, 0.0f));
  const Vec3 normal = root.forward();
  const float facing = Vec3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane would divide by nearly zero.
  if (std::abs(facing) < 1e-6f) return false;
  distance = Vec3::Dot(root.position() - ray.origin, normal) / facing;
  // Rejects a plane behind the ray's origin; written as a negation, the test also rejects NaN.
  if (!(distance >= 0.0f)) return false;
  world = ray.GetPoint(distance);
  return true;
}

void Canvas::PlaceForScreen() {
  if (!isRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
  // The scaler has to set the factor before the rectangle and pose below are derived from it.
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
    const Camera* camera = isOverlay() ? nullptr : _worldCamera.get();
    const Vec2 screen = camera != nullptr ? Vec2(static_cast<float>(camera->pixelWidth()),
                                                 static_cast<float>(camera->pixelHeight()))
                                          : Vec2(static_cast<float>(Screen::width()),
                                                 static_cast<float>(Screen::height()));
    SetScaleFactor(scaler->ScaleFor(screen));
  }
  RectTransform& element = rectTransform();
  Transform& own = transform();
  if (isOverlay()) {
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // One world unit is one pixel here. A 1600 by 1200 screen at factor 2 gives an 800 by 600
    // rectangle scaled by 2, with a centred pivot at (800, 600).
    SetRect(element, screen / _scaleFactor);
    const Vec2 pivot = element.pivot();
    SetPose(own, {screen.x * pivot.x, screen.y * pivot.y, 0.0f}, Quat::identity, _scaleFactor);
    return;
  }
  const Camera& camera = *_worldCamera;
  const Vec2 pixels(static_cast<float>(camera.pixelWidth()),
                    static_cast<float>(camera.pixelHeight()));
  const float viewHeight =
      camera.orthographic()
          ? 2.0f * camera.orthographicSize()
          : 2.0f * _planeDistance * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  // The world size of one canvas unit. With orthographic size 5, 1000 pixels and factor 2 it is 10
  // / 1000 * 2 = 0.02; the rectangle is 500 units high, and 500 * 0.02 fills the view height of
  // 10.
  const float unit = viewHeight / pixels.y * _scaleFactor;
  SetRect(element, pixels / _scaleFactor);
  const Transform& eye = camera.transform();
  const Vec2 pivot = element.pivot();
  // Dividing by the factor turns the unit back into world size per pixel. A centred pivot gives no
  // offset; any other shifts the position so the rectangle still covers the view.
  const Vec2 fromCentre = Vec2::Scale(pivot - Vec2(0.5f, 0.5f), pixels) * (unit / _scaleFactor);
  // SetPose takes a local rotation, so the parent's is undone to make the canvas face as the
  // camera does.
  const Quat parentRotation = own.parent() != nullptr ? own.parent()->rotation() : Quat::identity;
  SetPose(own,
          eye.position() + eye.forward() * _planeDistance + eye.right() * fromCentre.x +
              eye.up() * fromCentre.y,
          Quat::Inverse(parentRotation) * eye.rotation(), unit);
}

namespace {

const RectTransform* ElementOf(const Transform& at, detail::ElementKinds& kinds) {
  for (const auto& component : at.sceneObject().components()) {
    if ((kinds.Of(*component) & detail::kRectTransformKind) != 0) {
      return static_cast<const RectTransform*>(component.get());
    }
  }
  return nullptr;
}

// Top down, each element against its parent's rectangle (no element looks up its parents).
void LayOut(const Transform& at, const Rect& parent, detail::ElementKinds& kinds) {
  if (!at.sceneObject().activeInHierarchy()) return;
  // An object without a rect transform hands its children this default rectangle, not the one it
  // was given.
  Rect own;
  if (const RectTransform* element = ElementOf(at, kinds)) {
    element->UpdateLayoutIn(parent);
    own = element->RectIn(parent);
  }
  for (std::size_t i = 0; i < at.childCount(); ++i) LayOut(at.GetChild(i), own, kinds);
}

}  // namespace

void Canvas::UpdateLayoutNow() {
  PlaceForScreen();
  const RectTransform* above = rectTransform().parentRect();
  const Rect outer = above != nullptr ? above->rect() : Rect();
  detail::UiState& ui = detail::Ui();
  // Each rect's place follows from its own settings and its parent's rect alone, so with no
  // setting (through a setter or written past it), parent, component or activation changed
  // anywhere the walk would move nothing.
  const LayoutStamp stamp{World::structureVersion(),
                          World::activationVersion(),
                          World::fieldsVersion(),
                          ui.layoutVersion,
                          outer,
                          true};
  // The stamp is compared after PlaceForScreen, so changes made by a new screen size or scale
  // factor count too.
  if (_laidOut.valid && _laidOut.structure == stamp.structure &&
      _laidOut.activation == stamp.activation && _laidOut.fields == stamp.fields &&
      _laidOut.layout == stamp.layout && _laidOut.outer == stamp.outer) {
    return;
  }
  LayOut(transform(), outer, ui.elementKinds);
  // The stamp was taken before the walk, so a version raised during it makes the next call walk
  // again.
  _laidOut = stamp;
}

void Canvas::ForceUpdateCanvases() {
  detail::UiState* state = detail::FindUi();
  if (state == nullptr) return;
  state->canvases.ForEach([](Canvas* canvas) {
    // Nested canvases are skipped because their root's walk passes through them.
    if (!canvas->isMarkedForDestroy() && canvas->isRootCanvas()) canvas->UpdateLayoutNow();
  });
}

Bounds Canvas::bounds() const {
  std::array<Vec3, 4> corners{};
  rectTransform().GetWorldCorners(corners);
  // Starts at a corner, as a box started at the origin would always contain the origin.
  Bounds box(corners[0], Vec3::zero);
  for (const Vec3& corner : corners) box.Encapsulate(corner);
  return box;
}

bool Canvas::IsDrawnBy(const Camera& camera) const {
  if (!isRootCanvas() || isOverlay()) return false;
  if (_renderMode == RenderMode::ScreenSpaceCamera) return _worldCamera.get() == &camera;
  // Only world-space roots get here, and they are drawn by whichever camera asks.
  return true;
}

const Material& Canvas::defaultMaterial() const { return *detail::Ui().defaultMaterial; }

void Canvas::Draw(DrawSink& sink) const {
  if (!isRootCanvas()) return;
  const Matrix4x4& canvasToWorld = transform().localToWorldMatrix();
  const Matrix4x4 worldToCanvas = canvasToWorld.inverse();
  UiDrawContext context(sink, canvasToWorld);
  const RectTransform* above = rectTransform().parentRect();
  const Rect outer = above != nullptr ? above->rect() : Rect();
  detail::WalkCanvas(transform(), outer, worldToCanvas, nullptr, detail::Ui().elementKinds,
                     [&](const detail::GraphicVisit& visit) {
                       if (!visit.drawn) return;
                       const Graphic& graphic = *visit.graphic;
                       context._elementToCanvas =
                           worldToCanvas * graphic.transform().localToWorldMatrix();
                       context._clipped = visit.state.clipped;
                       context._clip = visit.state.clip;
                       context._alpha = visit.state.alpha;
                       context._rect = visit.rect;
                       // Reset for each graphic, while the context's open run is kept so that the
                       // next graphic with the same values can continue it.
                       context._begun = false;
                       graphic.Draw(context);
                     });
}

}  // namespace engine
