/*
 * Switches a piece's collider along with the visibility changes made by its animated base. The
 * instant calls switch it after the visual change; the async ones switch it off before the
 * animation or on after it, depending on the inversion flag. Initialize must come first, since
 * switching without a collider throws.
 */
#include "minigames/framework/objects/animated_collider2d_object.h"

#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"

namespace TuffinWickley::Minigames::Components {

void AnimatedCollider2DObject::Describe(engine::TypeBuilder<AnimatedCollider2DObject>& b) {
  b.name(std::string(kEngineTypeName))
      .base<AnimatedObject>()
      .field("_initialColliderEnabled", &AnimatedCollider2DObject::_initialColliderEnabled)
      .field("_invertColliderEnableState", &AnimatedCollider2DObject::_invertColliderEnableState);
}

AnimatedCollider2DObject::AnimatedCollider2DObject(const AnimatedCollider2DObject& other)
    : AnimatedObject(other),
      _initialColliderEnabled(other._initialColliderEnabled),
      _invertColliderEnableState(other._invertColliderEnableState) {}

void AnimatedCollider2DObject::Initialize(std::span<const std::any> args) {
  AnimatedObject::Initialize(args);
  _collider = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>());
  // The initial flag is applied as it stands: neither the initial visibility nor the inversion is
  // consulted, so the settings have to agree with each other. An object without a collider fails
  // here.
  SetColliderEnabled(_initialColliderEnabled);
}

bool AnimatedCollider2DObject::ColliderEnabled() const {
  const engine::Collider2D* collider = _collider.get();
  return collider != nullptr && collider->enabled();
}

void AnimatedCollider2DObject::SetColliderEnabled(bool enabled) {
  engine::Collider2D* collider = _collider.get();
  if (collider == nullptr) {
    throw std::logic_error("AnimatedCollider2DObject '" + sceneObject().name() +
                           "': no 2D collider (was it initialized?)");
  }
  collider->SetEnabled(enabled);
}

void AnimatedCollider2DObject::Show() {
  AnimatedObject::Show();
  SetColliderEnabled(!_invertColliderEnableState);
}

void AnimatedCollider2DObject::Hide() {
  AnimatedObject::Hide();
  SetColliderEnabled(_invertColliderEnableState);
}

// The inversion flag is read once, so changing it during the animation does not affect this run.
// The weak reference covers a piece destroyed while the animation is awaited.
AnimatedObject::Promise AnimatedCollider2DObject::ShowAsync(float duration) {
  const engine::Ref<AnimatedCollider2DObject> self(this);
  const bool invert = _invertColliderEnableState;
  if (invert) SetColliderEnabled(false);
  co_await AnimatedObject::ShowAsync(duration);
  if (!invert && self) self->SetColliderEnabled(true);
}

// Mirror of ShowAsync: a normal piece loses its collider before the first frame of hiding, while
// an inverted one gains it only after the base has finished.
AnimatedObject::Promise AnimatedCollider2DObject::HideAsync(float duration) {
  const engine::Ref<AnimatedCollider2DObject> self(this);
  const bool invert = _invertColliderEnableState;
  if (!invert) SetColliderEnabled(false);
  co_await AnimatedObject::HideAsync(duration);
  if (invert && self) self->SetColliderEnabled(true);
}

}  // namespace TuffinWickley::Minigames::Components
