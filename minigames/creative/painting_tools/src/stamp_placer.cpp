/*
 * Carries out the strokes of the shape and math placers on one pool of stamps. InitializeStamps
 * copies the materials, BeginStroke takes over the tool's settings, dresses the pool and shows
 * stamp 0, and Paint then either grows that stamp or spreads stamps from the previous point to the
 * new one. EndPaint hides the pool and ends the stroke, after which Paint does nothing.
 * _prevWorldPos carries the position from call to call, and _rendering backs the math placer's
 * Rendering().
 */
#include "minigames/creative/painting_tools/stamp_placer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log_context.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "engine/runtime/random.h"
#include "stamps.h"

namespace TuffinWickley::Minigames::ShapeCreate::detail {

namespace Stamp = PaintingTools::detail;

namespace {

// The scale a growing stamp starts from.
constexpr engine::Vec2 kSeedScale{0.01f, 0.01f};
// Random turns are whole degrees from 0 to 359.
constexpr int kFullTurn = 360;

}  // namespace

// The uniquely owned materials rule out an implicit copy. A stroke under way is carried over, but
// the list of logged tools starts empty, so the copy logs for itself.
StampPlacer::StampPlacer(const StampPlacer& other)
    : engine::Behaviour(other),
      _spriteRenderers(other._spriteRenderers),
      _toolOptions(other._toolOptions),
      _prevWorldPos(other._prevWorldPos),
      _animation(other._animation),
      _animationLast(other._animationLast),
      _animationDuration(other._animationDuration),
      _animationTimer(other._animationTimer),
      _rendering(other._rendering) {}

void StampPlacer::InitializeStamps(const engine::Material* draw, const engine::Material* erase) {
  _sharedDrawMaterial.reset();
  _sharedEraseMaterial.reset();
  if (draw != nullptr) {
    _sharedDrawMaterial = std::make_unique<engine::Material>(*draw);
  } else {
    engine::Log::Error("ToolController: no brush material; the stamps keep their own",
                       engine::LogContextOf(*this));
  }
  if (erase != nullptr) _sharedEraseMaterial = std::make_unique<engine::Material>(*erase);
  for (std::size_t i = 0; i < _spriteRenderers.size(); ++i) {
    engine::SpriteRenderer* stamp = _spriteRenderers[i].get();
    if (stamp == nullptr) continue;
    stamp->SetEnabled(false);
    if (_sharedDrawMaterial) stamp->SetSharedMaterial(_sharedDrawMaterial.get());
    stamp->SetSortingOrder(static_cast<int>(i));  // later stamps draw over earlier ones
  }
}

void StampPlacer::BeginStroke(StampStroke stroke, const void* tool, engine::Vec2 worldPos) {
  _animation = stroke.animated;
  // Left alone for other tools, since Paint reads it only while _animation is true.
  if (stroke.animated) _animationLast = true;
  _animationDuration = stroke.animationDuration;
  _animationTimer = 0.0f;
  // The flags above are read first because stroke is moved from here; below, only options may be
  // used.
  _toolOptions = std::move(stroke);
  const StampStroke& options = *_toolOptions;
  if (!Stamp::UsableSpacing(options.repeatDist) &&
      std::find(_spacingLogged.begin(), _spacingLogged.end(), tool) == _spacingLogged.end()) {
    _spacingLogged.push_back(tool);
    Stamp::LogUnusableSpacing(*this, options.repeatDist);
  }

  const engine::Color color{options.color.r, options.color.g, options.color.b, options.alpha};
  if (engine::Material* draw = _sharedDrawMaterial.get()) {
    // Set even when null, so that no paper texture stays from an earlier stroke.
    if (options.math) draw->SetTexture("_PaperTex", options.paperTexture.get());
    if (engine::Texture* pattern = options.pattern.get()) {
      draw->SetTexture("_PatternTex", pattern);
      // With a paint size of 1600 by 800 the compensation is (2, 1), so a pattern scale of 1.5
      // both ways becomes (3, 1.5) and the pattern isn't stretched.
      draw->SetTextureScale("_PatternTex",
                            {options.patternScale.x * options.compensationScale.x,
                             options.patternScale.y * options.compensationScale.y});
    } else {
      draw->SetTexture("_PatternTex", nullptr);
    }
  }
  // An erasing tool without an erase copy falls back to the draw copy.
  engine::Material* material =
      options.erase && _sharedEraseMaterial ? _sharedEraseMaterial.get() : _sharedDrawMaterial.get();
  engine::Sprite* sprite =
      options.type == PaintTool::Stamp ? options.stampSprite.get() : options.brushSprite.get();
  const engine::Vec2 scale = options.animated ? kSeedScale : options.scale;
  const engine::Vec2 position = options.animated || options.move ? worldPos : engine::Vec2::zero;
  for (std::size_t i = 0; i < _spriteRenderers.size(); ++i) {
    engine::SpriteRenderer* stamp = _spriteRenderers[i].get();
    if (stamp == nullptr) continue;
    // Set at each math stroke, because the one before may have left the other material on the
    // stamps.
    if (options.math && material != nullptr) stamp->SetSharedMaterial(material);
    Stamp::DressStamp(*stamp, sprite, options.size, options.tile, color);
    const float turn =
        options.randomRotate ? static_cast<float>(engine::Random::Range(0, kFullTurn)) : 0.0f;
    // Other tools get identity to undo the turns of an earlier stroke.
    stamp->transform().SetLocalRotation(options.randomRotate ? engine::Quat::Euler(0.0f, 0.0f, turn)
                                                             : engine::Quat::identity);
    Stamp::SetStampScale(*stamp, scale);
    Stamp::SetStampPosition(*stamp, position);
    stamp->SetEnabled(i == 0);
  }
  _prevWorldPos = worldPos;
  _rendering = true;
}

void StampPlacer::Paint(engine::Vec2 worldPos) {
  if (!_toolOptions) return;
  const StampStroke& tool = *_toolOptions;
  if (!tool.animated) {
    if (tool.once) return;
    if ((worldPos - _prevWorldPos).magnitude() <= tool.minDist) {
      HideStamps();
      _rendering = false;
      return;  // the previous point stays, so small moves add up until they pass _minDist
    }
  }
  if (_animation) {
    // Growth ends in two steps: _animationLast falls in the Paint that sets full scale, and
    // _animation in the next one, which goes on to place stamps.
    if (_animationLast) {
      // Growth time advances only here, so a second Paint in one frame would add that frame's time
      // again.
      _animationTimer += static_cast<float>(engine::Time::deltaTime());
      float t = 1.0f;
      if (_animationDuration > 0.0f) {
        if (_animationTimer > _animationDuration) {
          _animationTimer = _animationDuration;
          _animationLast = false;
        }
        // With a growth time of 0.1 and frames of 0.04, the timer reads 0.04, 0.08 and then 0.1
        // after the clamp, for 0.16, 0.64 and 1 of full scale.
        t = _animationTimer / _animationDuration;
      } else {
        _animationLast = false;  // no growth time: full size at once
      }
      if (!_spriteRenderers.empty()) {
        if (engine::SpriteRenderer* stamp = _spriteRenderers.front().get()) {
          const engine::Vec2 scale =
              tool.animated ? engine::Vec2(t * t * tool.scale.x, t * t * tool.scale.y) : tool.scale;
          Stamp::SetStampScale(*stamp, scale);
          stamp->SetEnabled(true);
        }
      }
      // The growing stamp stays at the stroke start while this point follows the finger, so the
      // spaced stamps later start from the last growth position.
      _prevWorldPos = worldPos;
      _rendering = true;
      return;
    }
    _animation = false;
  }
  const auto pool = static_cast<std::int32_t>(_spriteRenderers.size());
  // An animated tool gets here without the minDist test; at usable spacing, no movement asks for a
  // single stamp at the same point.
  const std::int32_t n = Stamp::StampCount((worldPos - _prevWorldPos).magnitude(), tool.repeatDist,
                                           std::min(tool.repeatCount, pool));
  if (tool.animated || tool.move) {
    for (std::int32_t i = 0; i < n; ++i) {
      engine::SpriteRenderer* stamp = _spriteRenderers[static_cast<std::size_t>(i)].get();
      if (stamp == nullptr) continue;
      stamp->SetEnabled(true);
      Stamp::SetStampPosition(*stamp, Stamp::AlongMove(_prevWorldPos, worldPos, i, n));
    }
  }
  // Stamps from n on keep their state.
  _prevWorldPos = worldPos;
  _rendering = true;
}

void StampPlacer::EndPaint() {
  HideStamps();
  _toolOptions.reset();
  _rendering = false;
}

void StampPlacer::HideStamps() { Stamp::HideStamps(_spriteRenderers); }

}  // namespace TuffinWickley::Minigames::ShapeCreate::detail
