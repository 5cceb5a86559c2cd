#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Unrestricted: the content goes wherever it is dragged. Elastic: it may be pulled past the
// viewport's edges against a growing resistance and springs back (in `elasticity` seconds).
// Clamped: it stops at the edges.
enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

// A viewport onto larger content that the pointer drags, the content staying under the finger
// from the press point on. The content (a child of the viewport,
// usually) moves on the enabled axes; on release it keeps its velocity, which decays by
// decelerationRate per second while inertia is on. The normalized position runs from 0 to 1 on
// each axis over the part of the content that does not fit: (0, 0) shows the content's
// lower-left edge, (1, 1) its upper-right. Content smaller than the viewport counts as the
// viewport's size around the content's pivot. The viewport is this object's rect when none is
// set. Moves are applied in the after-update pass, on unscaled time.
class ScrollView : public Behaviour,
                   public IOnDragCandidate,
                   public IOnBeginDrag,
                   public IOnDrag,
                   public IOnEndDrag {
  ENGINE_COMPONENT(ScrollView, "Engine.UI.ScrollView");

 public:
  ScrollView() = default;
  ScrollView(const ScrollView& other);
  static void Describe(TypeBuilder<ScrollView>& b);

  RectTransform* content() const { return _content.get(); }
  void SetContent(RectTransform* content) { _content = Ref<RectTransform>(content); }
  RectTransform* viewport() const { return _viewport.get(); }
  void SetViewport(RectTransform* viewport) { _viewport = Ref<RectTransform>(viewport); }
  bool horizontal() const { return _horizontal; }
  void SetHorizontal(bool on) { _horizontal = on; }
  bool vertical() const { return _vertical; }
  void SetVertical(bool on) { _vertical = on; }
  MovementType movementType() const { return _movementType; }
  void SetMovementType(MovementType type) { _movementType = type; }
  float elasticity() const { return _elasticity; }
  void SetElasticity(float seconds) { _elasticity = seconds; }
  bool inertia() const { return _inertia; }
  void SetInertia(bool on) { _inertia = on; }
  // The part of the velocity left after a second, 0 to 1; content's values past either end read
  // as that end, one that is not a number as 0.
  float decelerationRate() const;
  void SetDecelerationRate(float rate) { _decelerationRate = rate; }
  // Canvas units per second of the content.
  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = Vec2::zero; }
  // Raised with the normalized position whenever the content moved.
  Event<Vec2>& onValueChanged() { return _onValueChanged; }

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  bool isDragging() const { return _dragging; }

  void OnDragCandidate(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 private:
  void AfterUpdate();
  void OnDisable();

  RectTransform& ViewRect() const;
  // Both in the viewport's space.
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content must move for `delta` to keep it over the viewport.
  Vec2 OffsetFor(Vec2 delta) const;
  void MoveContentTo(Vec2 anchored);
  bool PointerInViewport(Vec2 screen, Vec2& local) const;

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  Vec2 _velocity;
  bool _dragging = false;
  Vec2 _pointerStart;
  Vec2 _contentStart;
  Vec2 _previousPosition;
  Rect _previousBounds;
  bool _hasPrevious = false;
  Event<Vec2> _onValueChanged;
};

}  // namespace engine
