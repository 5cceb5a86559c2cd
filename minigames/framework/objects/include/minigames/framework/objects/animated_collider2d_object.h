#pragma once

#include "engine/core/ref.h"
#include "engine/physics2d/collider2d.h"
#include "minigames/framework/objects/animated_object.h"

namespace TuffinWickley::Minigames::Components {

// An animated piece whose 2D collider follows its visibility, so a hidden piece cannot be
// touched. A normal piece becomes touchable only once it has fully appeared and stops as soon
// as it starts to disappear; with the state inverted the collider is on while hidden.
class AnimatedCollider2DObject : public AnimatedObject {
  ENGINE_COMPONENT(AnimatedCollider2DObject,
                   "TuffinWickley.Minigames.Components.AnimatedCollider2DObject");

 public:
  static void Describe(engine::TypeBuilder<AnimatedCollider2DObject>& b);

  AnimatedCollider2DObject() = default;
  AnimatedCollider2DObject(const AnimatedCollider2DObject& other);

  bool InitialColliderEnabled() const { return _initialColliderEnabled; }
  void SetInitialColliderEnabled(bool enabled) { _initialColliderEnabled = enabled; }
  bool InvertColliderEnableState() const { return _invertColliderEnableState; }
  void SetInvertColliderEnableState(bool invert) { _invertColliderEnableState = invert; }
  // Switches touchability by hand.
  bool ColliderEnabled() const;
  void SetColliderEnabled(bool enabled);
  engine::Collider2D* Collider() const { return _collider.get(); }

  using AnimatedObject::Initialize;
  void Initialize(std::span<const std::any> args) override;
  void Show() override;
  void Hide() override;
  Promise ShowAsync(float duration = kDefaultDuration) override;
  Promise HideAsync(float duration = kDefaultDuration) override;

 private:
  bool _initialColliderEnabled = false;
  bool _invertColliderEnableState = false;
  engine::Ref<engine::Collider2D> _collider;
};

}  // namespace TuffinWickley::Minigames::Components
