#pragma once

// Where a draggable is: its own transform by default, or a provider component that the drag
// drives instead (a smoothed one glides after the finger).

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::Mechanics {

// A world position that can be read and written.
class IDragDropPosition {
 public:
  virtual engine::Vec3 position() const = 0;
  virtual void SetPosition(engine::Vec3 position) = 0;

 protected:
  ~IDragDropPosition() = default;
};

// Base of the position providers placed on scene objects.
class DragDropPosition : public engine::Behaviour, public IDragDropPosition {
  ENGINE_COMPONENT(DragDropPosition, "Zarn.Game.Mechanics.DragDropPosition");

 public:
  static void Describe(engine::TypeBuilder<DragDropPosition>& b);

 protected:
  DragDropPosition() = default;
  DragDropPosition(const DragDropPosition& other) : engine::Behaviour(other) {}
};

// The plain provider: a transform's world position.
class DragDropPositionTransform final : public IDragDropPosition {
 public:
  explicit DragDropPositionTransform(engine::Transform& transform) : _transform(&transform) {}

  engine::Vec3 position() const override;
  void SetPosition(engine::Vec3 position) override;

 private:
  engine::Ref<engine::Transform> _transform;
};

}  // namespace Zarn::Game::Mechanics
