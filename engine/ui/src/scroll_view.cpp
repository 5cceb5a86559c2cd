/*
 * Moves a content rect behind a viewport by dragging, inertia and spring back. Drag events record
 * where the pointer and content started and place the content from those two points. AfterUpdate
 * moves the content while no drag is on, measures velocity during one and reports changes. Bounds
 * are compared in the viewport's local space, and OffsetFor supplies the correction that both
 * paths use to respect the edges. MoveContentTo holds a disabled axis still, which the normalized
 * setters bypass.
 */
#include "engine/ui/scroll_view.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// The resistance of an elastic pull: the farther past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // A pull of 100 past the edge of a view 100 wide gives about 35.5; the result approaches the
  // view size but stays below it.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         Mathf::Sign(overStretching);
}

}  // namespace

// Settings are copied, but velocity, drag state and listeners are not, so a copy starts at rest.
ScrollView::ScrollView(const ScrollView& other)
    : Behaviour(other),
      _content(other._content),
      _viewport(other._viewport),
      _horizontal(other._horizontal),
      _vertical(other._vertical),
      _movementType(other._movementType),
      _elasticity(other._elasticity),
      _inertia(other._inertia),
      _decelerationRate(other._decelerationRate) {}

void ScrollView::Describe(TypeBuilder<ScrollView>& b) {
  b.name("Engine.UI.ScrollView")
      .field("content", &ScrollView::_content)
      .field("viewport", &ScrollView::_viewport)
      .field("horizontal", &ScrollView::_horizontal)
      .field("vertical", &ScrollView::_vertical)
      .field("movementType", &ScrollView::_movementType)
      .field("elasticity", &ScrollView::_elasticity)
      .field("inertia", &ScrollView::_inertia)
      .field("decelerationRate", &ScrollView::_decelerationRate);
}

float ScrollView::decelerationRate() const {
  // Clamped so that the power taken in AfterUpdate can't speed the content up; NaN becomes 0,
  // which stops it at once.
  return std::isnan(_decelerationRate) ? 0.0f : Mathf::Clamp01(_decelerationRate);
}

RectTransform& ScrollView::ViewRect() const {
  if (RectTransform* view = _viewport.get()) return *view;
  return sceneObject().GetOrAddComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const { return ViewRect().rect(); }

Rect ScrollView::ContentBounds() const {
  const RectTransform* content = _content.get();
  if (content == nullptr) return Rect();
  std::array<Vec3, 4> corners{};
  // Goes through world space, as the content may be scaled or rotated against the viewport; the
  // min and max over the four corners give an axis-aligned box.
  content->GetWorldCorners(corners);
  const Transform& view = ViewRect().transform();
  Vec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vec2 high = -low;
  for (const Vec3& corner : corners) {
    const Vec3 local = view.InverseTransformPoint(corner);
    low = Vec2::Min(low, {local.x, local.y});
    high = Vec2::Max(high, {local.x, local.y});
  }
  Rect bounds = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  // Content smaller than the viewport counts as the viewport's size around its pivot.
  const Rect viewBounds = ViewBounds();
  const Vec2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // View height 300, content height 100 and pivot y 1 give missing 200: the bottom drops by 200
    // and the top stays.
    const float missing = viewBounds.size()[axis] - bounds.size()[axis];
    if (missing <= 0.0f) continue;
    if (axis == 0) {
      bounds.x -= missing * pivot.x;
      bounds.width += missing;
    } else {
      bounds.y -= missing * pivot.y;
      bounds.height += missing;
    }
  }
  return bounds;
}

float ScrollView::NormalizedPosition(int axis) const {
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const float hidden = content.size()[axis] - view.size()[axis];
  // With nothing hidden the division below would be by about zero, so the answer is just 1 or 0.
  if (hidden <= 1e-4f) return view.min()[axis] > content.min()[axis] + 1e-4f ? 1.0f : 0.0f;
  // View min 0, content min -50 and 200 hidden give 0.25.
  return (view.min()[axis] - content.min()[axis]) / hidden;
}

Vec2 ScrollView::normalizedPosition() const {
  return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
  RectTransform* content = _content.get();
  if (content == nullptr || std::isnan(value)) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // Values outside 0 to 1 aren't clamped here and place the content past an edge.
  const float wantedMin = view.min()[axis] - value * hidden;
  Vec2 anchored = content->anchoredPosition();
  const float moved = wantedMin - bounds.min()[axis];
  if (std::abs(moved) < 1e-4f) return;
  anchored[axis] += moved;
  content->SetAnchoredPosition(anchored);
  _velocity[axis] = 0.0f;
}

Vec2 ScrollView::OffsetFor(Vec2 delta) const {
  Vec2 offset;
  if (_movementType == MovementType::Unrestricted) return offset;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? _horizontal : _vertical)) continue;
    const float low = content.min()[axis] + delta[axis];
    const float high = content.max()[axis] + delta[axis];
    // ContentBounds pads the content to at least the view's size, so at most one edge per axis can
    // show a gap.
    if (low > view.min()[axis]) {
      offset[axis] = view.min()[axis] - low;
    } else if (high < view.max()[axis]) {
      offset[axis] = view.max()[axis] - high;
    }
  }
  return offset;
}

void ScrollView::MoveContentTo(Vec2 anchored) {
  RectTransform* content = _content.get();
  if (content == nullptr) return;
  const Vec2 current = content->anchoredPosition();
  if (!_horizontal) anchored.x = current.x;
  if (!_vertical) anchored.y = current.y;
  if (anchored.x != current.x || anchored.y != current.y) content->SetAnchoredPosition(anchored);
}

bool ScrollView::PointerInViewport(Vec2 screen, Vec2& local) const {
  const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  if (canvas == nullptr) return false;
  Vec3 world;
  float distance = 0.0f;
  if (!canvas->ScreenPointToWorld(screen, world, distance)) return false;
  const Vec3 inView = ViewRect().transform().InverseTransformPoint(world);
  local = {inView.x, inView.y};
  return true;
}

void ScrollView::OnDragCandidate(const PointerEvent&) { StopMovement(); }

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (!isActiveAndEnabled() || _content.get() == nullptr) return;
  // From the press point, so the content stays under the finger once the drag begins.
  if (!PointerInViewport(event.pressPosition, _pointerStart)) return;
  _contentStart = _content->anchoredPosition();
  _dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!_dragging || _content.get() == nullptr) return;
  Vec2 local;
  if (!PointerInViewport(event.position, local)) return;
  // Measured from the start points, not from the last event, so clamping or resistance in one
  // event doesn't build up in the next.
  Vec2 position = _contentStart + (local - _pointerStart);
  const Vec2 offset = OffsetFor(position - _content->anchoredPosition());
  position += offset;
  if (_movementType == MovementType::Elastic) {
    const Vec2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis) {
      // The position now sits at the edge. An offset of -100 in a view of 100 yields about -35.5,
      // so subtracting it lets the content hang 35.5 past.
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
  }
  MoveContentTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { _dragging = false; }

void ScrollView::OnDisable() {
  _dragging = false;
  _velocity = Vec2::zero;
}

void ScrollView::AfterUpdate() {
  RectTransform* content = _content.get();
  if (content == nullptr) return;
  // Unscaled, so scrolling keeps its pace when game time is slowed or paused.
  const auto dt = static_cast<float>(Time::unscaledDeltaTime());
  const Vec2 offset = OffsetFor(Vec2::zero);
  if (!_dragging && dt > 0.0f && (offset != Vec2::zero || _velocity != Vec2::zero)) {
    Vec2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = _velocity[axis];
        // The target is the position at the edge. Speed carries over between frames through
        // _velocity, and below 1 unit a second it is cut to zero.
        position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                           _elasticity, std::numeric_limits<float>::infinity(), dt);
        _velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (_inertia) {
        // Raised to dt to make the decay independent of frame rate: rate 0.25 leaves half the
        // speed after 0.5 s and a quarter after 1 s.
        _velocity[axis] *= std::pow(decelerationRate(), dt);
        if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
        position[axis] += _velocity[axis] * dt;
      } else {
        _velocity[axis] = 0.0f;
      }
    }
    if (_movementType == MovementType::Clamped) {
      // The step may overshoot an edge, so it is corrected before being applied.
      position += OffsetFor(position - content->anchoredPosition());
    }
    MoveContentTo(position);
  }
  const Vec2 now = content->anchoredPosition();
  if (_dragging && _inertia && dt > 0.0f && _hasPrevious) {
    const Vec2 measured = (now - _previousPosition) / dt;
    // Blends toward the latest speed to smooth out jitter: at 0.02 s a fifth of the way, from 0.1
    // s on fully.
    _velocity = Vec2::LerpUnclamped(_velocity, measured, std::min(dt * 10.0f, 1.0f));
  }
  const Rect bounds = ContentBounds();
  const bool moved = !_hasPrevious || now != _previousPosition ||
                     bounds.position() != _previousBounds.position() ||
                     bounds.size() != _previousBounds.size();
  // Stored before listeners run, so a listener that moves the content is noticed on the next
  // update.
  _previousPosition = now;
  _previousBounds = bounds;
  _hasPrevious = true;
  if (moved) _onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
