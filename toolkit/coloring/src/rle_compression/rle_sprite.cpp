/*
 * Decodes a compressed line-art picture into a texture and a sprite, and shows them on the sprite
 * renderer of the same scene object. Loading the component and setting new data both go through
 * Reload, which destroys the previous pair before it builds another. Data that cannot be decoded
 * is logged and does not throw out of the component.
 */
#include "toolkit/coloring/rle_compression/rle_sprite.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "toolkit/coloring/rgba_palette_image.h"

namespace Zarn::Game::Coloring::Core::RLECompression {
namespace {

constexpr RGBAColor kOpaqueWhite{0xFFFFFFFFu};

// Immediate in the editor, deferred while the game runs.
void DestroyAsset(engine::Object* asset) {
  if (engine::Application::inEditorMode()) {
    engine::DestroyNow(asset);
  } else {
    engine::Destroy(asset);
  }
}

}  // namespace

void RLESprite::Awake() { Reload(); }

void RLESprite::OnDestroy() { DestroyCreated(); }

void RLESprite::SetRLETexture(std::optional<std::vector<std::uint8_t>> rleTexture) {
  _rleTexture = std::move(rleTexture);
  Reload();
}

void RLESprite::ClearSprite() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(nullptr);
}

// Clearing both handles keeps a later Reload or OnDestroy from destroying the same assets again.
void RLESprite::DestroyCreated() {
  DestroyAsset(_texture.get());
  DestroyAsset(_sprite.get());
  _texture = nullptr;
  _sprite = nullptr;
}

void RLESprite::Reload() {
  DestroyCreated();
  if (!_rleTexture) return;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) {
    engine::Log::Error("RLESprite on '" + sceneObject().name() + "' has no sprite renderer");
    return;
  }
  try {
    RGBAPaletteImage picture(*_rleTexture);
    if (_replaceWhiteColor) picture.ReplacePalette(kOpaqueWhite);
    engine::Texture2D& texture = picture.ToTexture();
    // Stored before the sprite is made, so that if a later step throws, the handler below can
    // still destroy the texture.
    _texture = &texture;
    // Dividing by the down-sample keeps the size on screen: 512 pixels at 100 per unit and 256
    // pixels with a down-sample of 2, at 50 per unit, both span 5.12 units.
    _sprite =
        &engine::Sprite::Create(texture,
                                engine::Rect(0, 0, static_cast<float>(picture.Width()),
                                             static_cast<float>(picture.Height())),
                                {0.5f, 0.5f}, 100.0f / static_cast<float>(picture.DownSample()), 1,
                                engine::SpriteMeshType::Tight);
    renderer->SetSprite(_sprite.get());
  } catch (const std::exception& damaged) {
    DestroyCreated();
    engine::Log::Error("RLESprite on '" + sceneObject().name() +
                       "': the line-art picture cannot be shown: " + damaged.what());
  }
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
