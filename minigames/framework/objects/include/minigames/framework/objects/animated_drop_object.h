/*
 * An animated piece that can also receive a drag: showing, hiding and collider switching come
 * unchanged from its animated base, and the drop contract is added beside them. It holds no
 * fields, so copying it copies what the base copies.
 */
#pragma once

#include "minigames/framework/objects/animated_collider2d_object.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

// The default drop target; OnPointerDrop is a hook for subclasses.
class AnimatedDropObject : public AnimatedCollider2DObject, public ICollider2D_Drop {
  ENGINE_COMPONENT(AnimatedDropObject, "TuffinWickley.Minigames.Components.AnimatedDropObject");

 public:
  static void Describe(engine::TypeBuilder<AnimatedDropObject>& b);

  AnimatedDropObject() = default;
  AnimatedDropObject(const AnimatedDropObject&) = default;

  void OnPointerDrop(ICollider2D_Drag& drag) override;
};

}  // namespace TuffinWickley::Minigames::Components
