#pragma once

// Small scenes for the graphics tests: a 64 x 64 target seen by an orthographic camera at 8
// pixels per unit, and solid sprites to put in front of it.

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "engine/testing/test_engine.h"

namespace engine::test {

class GraphicsTest : public engine::testing::TestEngine {
 public:
  static constexpr int kSize = 64;
  static constexpr float kPixelsPerUnit = 8.0f;

  void SetUp() override;

  // For the scene-building lambdas of table tests.
  // The camera's target's pixel (x, y).
  Color PixelAt(int x, int y) const { return target->GetPixel(x, y); }
  // Renders the camera now.
  void Render() { camera->Render(); }

  // A sprite of one white pixel drawn one unit wide, centred on the object.
  Sprite& WhiteSprite();
  SpriteRenderer& AddSprite(const std::string& name, Vec3 position, Color color,
                            Vec3 scale = Vec3::one);

  RenderTexture* target = nullptr;
  Camera* camera = nullptr;

 private:
  Sprite* _white = nullptr;
};

// Exact colour comparison after the byte round trip (1/255 steps).
::testing::AssertionResult SameColor(Color actual, Color expected);

}  // namespace engine::test
