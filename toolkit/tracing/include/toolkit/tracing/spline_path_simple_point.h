#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite_renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// One dot of a stroke's path; the running light fades its sprite in and out.
class SplinePathSimplePoint : public engine::Behaviour {
  ENGINE_COMPONENT(SplinePathSimplePoint, "Zarn.Game.LearnWrite.SplinePathSimplePoint");

 public:
  static constexpr double kBlinkSeconds = 0.1;

  static void Describe(engine::TypeBuilder<SplinePathSimplePoint>& b);

  engine::SpriteRenderer* Main() const { return _main.get(); }
  void SetMain(engine::Ref<engine::SpriteRenderer> main) { _main = main; }

  // Fade the sprite's alpha to 1 / 0 over kBlinkSeconds.
  void BlinkOn();
  void BlinkOff();

 private:
  void FadeTo(float alpha);

  engine::Ref<engine::SpriteRenderer> _main;
};

}  // namespace Zarn::Game::LearnWrite
