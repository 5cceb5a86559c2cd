#pragma once

#include "engine/core/transform.h"
#include "engine/math/vec2.h"
#include "minigames/framework/objects/collider2d_contracts.h"

namespace TuffinWickley::Minigames::Components {

// A target holding several pieces in separate slots; it names the slot for each drop.
class ICollider2D_MultiDrop : public ICollider2D_Drop {
 public:
  // The slot that takes a piece dropped at the world point `pos`, or nullptr when the target
  // has no free slot there.
  virtual engine::Transform* GetTransform(engine::Vec2 pos) = 0;

 protected:
  ~ICollider2D_MultiDrop() = default;
};

// A slot, offered for targets to keep theirs; the managers never use it.
class ICollider2D_MultiDropTarget {
 public:
  virtual bool Filled() const = 0;
  virtual void SetFilled(bool filled) = 0;
  virtual engine::Transform& Transform() const = 0;

 protected:
  ~ICollider2D_MultiDropTarget() = default;
};

}  // namespace TuffinWickley::Minigames::Components
