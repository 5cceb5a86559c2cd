#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Shows a line-art file on the sprite renderer of its object: the picture becomes a full-colour
// texture and a sprite over all of it, pivot in the middle, drawn at 100 / DownSample pixels per
// unit so that a picture stored smaller keeps its size in the world. With `replaceWhiteColor`
// every colour turns white and keeps its own alpha.
//
// The component owns the texture and the sprite it made: each reload and its own destruction
// destroy them (at once in the editor, at the next phase boundary while the game runs). A file
// that cannot be read leaves it without a sprite, with the reason in the error log.
class RLESprite : public engine::Behaviour {
  ENGINE_COMPONENT(RLESprite, "Zarn.Game.Coloring.Core.RLECompression.RLESprite");

 public:
  // The picture file's bytes, or none. Set before the object wakes to have it shown then.
  const std::optional<std::vector<std::uint8_t>>& rleTexture() const { return _rleTexture; }
  bool replaceWhiteColor() const { return _replaceWhiteColor; }
  void SetReplaceWhiteColor(bool replace) { _replaceWhiteColor = replace; }

  engine::Sprite* Sprite() const { return _sprite.get(); }

  // Stores the file and shows it (or, with none, only removes what was shown).
  void SetRLETexture(std::optional<std::vector<std::uint8_t>> rleTexture);
  // Takes the sprite off the renderer; the texture and sprite stay until the next reload.
  void ClearSprite();

  void Awake();
  void OnDestroy();

 private:
  void Reload();
  void DestroyCreated();

  std::optional<std::vector<std::uint8_t>> _rleTexture;
  bool _replaceWhiteColor = false;
  engine::Ref<engine::Texture2D> _texture;
  engine::Ref<engine::Sprite> _sprite;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
