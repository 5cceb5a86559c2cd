/*
 * Runs a stroke of the colouring painter with a fixed pool of sprite renderers as its stamps.
 * Initialize must come first: it hides the pool and gives it one private copy of the brush
 * material. BeginPaint copies the tool, dresses the whole pool and shows stamp 0; each Paint then
 * spreads stamps between the previous point and the new one, and EndPaint hides them and drops the
 * tool. _prevWorldPos links the calls, and Paint outside a stroke does nothing.
 */
#include "minigames/creative/painting_tools/coloring_tool_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log_context.h"
#include "engine/log/log.h"
#include "stamps.h"

namespace TuffinWickley::Minigames::Coloring {

namespace Stamp = PaintingTools::detail;

namespace {
// Moves shorter than this (squared) place nothing.
constexpr float kStillSqrDistance = 1e-10f;
}  // namespace

// Written out because the uniquely owned _sharedMaterial can't be copied. The new controller has
// no material copy until its own Initialize runs, and its list of logged tools starts empty.
ToolController::ToolController(const ToolController& other)
    : engine::Behaviour(other),
      _spriteRenderers(other._spriteRenderers),
      _material(other._material),
      _toolOptions(other._toolOptions),
      _prevWorldPos(other._prevWorldPos) {}

void ToolController::Initialize() {
  _sharedMaterial.reset();
  if (const engine::Material* material = _material.get()) {
    // A copy, because BeginPaint writes pattern textures into it and the template must keep its
    // own.
    _sharedMaterial = std::make_unique<engine::Material>(*material);
  } else {
    engine::Log::Error("ToolController: no brush material; the stamps keep their own",
                       engine::LogContextOf(*this));
  }
  for (std::size_t i = 0; i < _spriteRenderers.size(); ++i) {
    engine::SpriteRenderer* stamp = _spriteRenderers[i].get();
    if (stamp == nullptr) continue;
    stamp->SetEnabled(false);
    if (_sharedMaterial) stamp->SetSharedMaterial(_sharedMaterial.get());
    stamp->SetSortingOrder(static_cast<int>(i));  // later stamps draw over earlier ones
  }
}

void ToolController::BeginPaint(const ToolOptions& toolOption, engine::Vec2 worldPos) {
  _toolOptions = toolOption;
  const ToolOptions& tool = *_toolOptions;
  // Logged tools are told apart by the address of the caller's record; the member copy has the
  // same address for every tool.
  if (!Stamp::UsableSpacing(tool._repeatDist) &&
      std::find(_spacingLogged.begin(), _spacingLogged.end(), &toolOption) ==
          _spacingLogged.end()) {
    _spacingLogged.push_back(&toolOption);
    Stamp::LogUnusableSpacing(*this, tool._repeatDist);
  }

  // _alpha replaces the alpha of the chosen colour.
  const engine::Color rgb = tool._useDefaultColor ? tool._defaultColor : tool._color;
  const engine::Color color{rgb.r, rgb.g, rgb.b, tool._alpha};
  if (_sharedMaterial) {
    const engine::Sprite* pattern = tool._usePattern ? tool._patternSprite.get() : nullptr;
    if (pattern != nullptr) {
      _sharedMaterial->SetTexture("_PatternTex", pattern->texture());
      _sharedMaterial->SetTextureScale("_PatternTex", tool._patternScale);
    } else {
      // The material outlives the stroke, so the last tool's pattern has to be cleared here.
      _sharedMaterial->SetTexture("_PatternTex", nullptr);
    }
  }
  engine::Sprite* sprite =
      tool._type == PaintTool::Stamp ? tool._stampSprite.get() : tool._brushSprite.get();
  // Paint moves only tools with _move; the others stay at the local origin for the whole stroke.
  const engine::Vec2 position = tool._move ? worldPos : engine::Vec2::zero;
  for (std::size_t i = 0; i < _spriteRenderers.size(); ++i) {
    engine::SpriteRenderer* stamp = _spriteRenderers[i].get();
    if (stamp == nullptr) continue;
    // Hidden stamps are dressed too, since Paint only positions and enables them.
    Stamp::DressStamp(*stamp, sprite, tool._size, tool._tile, color);
    Stamp::SetStampScale(*stamp, tool._scale);
    Stamp::SetStampPosition(*stamp, position);
    stamp->SetEnabled(i == 0);
  }
  _prevWorldPos = worldPos;
}

void ToolController::Paint(engine::Vec2 worldPos) {
  if (!_toolOptions || _toolOptions->_once) return;
  const ToolOptions& tool = *_toolOptions;
  const engine::Vec2 move = worldPos - _prevWorldPos;
  const float sqrDistance = move.sqrMagnitude();
  if (sqrDistance < kStillSqrDistance) {
    Stamp::HideStamps(_spriteRenderers);
    return;  // the previous point stays, so tiny moves add up
  }
  const auto pool = static_cast<std::int32_t>(_spriteRenderers.size());
  // Capping by the pool size keeps every index below n inside the pool.
  const std::int32_t n = Stamp::StampCount(std::sqrt(sqrDistance), tool._repeatDist,
                                           std::min(tool._repeatCount, pool));
  for (std::int32_t i = 0; i < pool; ++i) {
    engine::SpriteRenderer* stamp = _spriteRenderers[static_cast<std::size_t>(i)].get();
    if (stamp == nullptr) continue;
    if (i < n && tool._move) {
      Stamp::SetStampPosition(*stamp, Stamp::AlongMove(_prevWorldPos, worldPos, i, n));
    }
    stamp->SetEnabled(i < n);
  }
  _prevWorldPos = worldPos;
}

void ToolController::EndPaint() {
  Stamp::HideStamps(_spriteRenderers);
  _toolOptions.reset();
}

}  // namespace TuffinWickley::Minigames::Coloring
