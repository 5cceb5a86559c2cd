/*
 * Fades one sprite's alpha in or out through a tween; both blink calls go through FadeTo, which
 * does nothing without a sprite.
 */
#include "toolkit/tracing/spline_path_simple_point.h"

#include <string>

#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tweens.h"

namespace Zarn::Game::LearnWrite {

void SplinePathSimplePoint::Describe(engine::TypeBuilder<SplinePathSimplePoint>& b) {
  b.name(std::string(kEngineTypeName)).field("_main", &SplinePathSimplePoint::_main);
}

void SplinePathSimplePoint::BlinkOn() { FadeTo(1.0f); }

void SplinePathSimplePoint::BlinkOff() { FadeTo(0.0f); }

void SplinePathSimplePoint::FadeTo(float alpha) {
  // The tween's lambdas capture this copy of the reference rather than the component, and check it
  // on each call because the renderer may be gone before the fade ends.
  const engine::Ref<engine::SpriteRenderer> target = _main;
  if (!target) return;
  engine::Tweens::To<float>(
      [target] {
        const engine::SpriteRenderer* renderer = target.get();
        return renderer != nullptr ? renderer->color().a : 0.0f;
      },
      [target](const float& a) {
        if (engine::SpriteRenderer* renderer = target.get()) {
          // Only alpha is replaced, so a tint set during the fade is kept.
          engine::Color color = renderer->color();
          color.a = a;
          renderer->SetColor(color);
        }
      },
      alpha, kBlinkSeconds)
      .SetTarget(engine::Ref<engine::Object>(target.get()));
}

}  // namespace Zarn::Game::LearnWrite
