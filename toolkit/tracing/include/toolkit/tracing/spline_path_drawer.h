#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Authoring data of a stroke's dots (where the editor laid them out and from which templates);
// scenes carry it, nothing reads it at run time.
class SplinePathDrawer : public engine::Behaviour {
  ENGINE_COMPONENT(SplinePathDrawer, "Zarn.Game.LearnWrite.SplinePathDrawer");

 public:
  static void Describe(engine::TypeBuilder<SplinePathDrawer>& b);

 private:
  engine::Ref<engine::Transform> _parent;
  engine::Ref<engine::SceneObject> _pointSimple;
  engine::Ref<engine::SceneObject> _pointFinish;
  float _offset = 0.7f;  // spacing of the dots
};

}  // namespace Zarn::Game::LearnWrite
