/*
 * Builds the scene the fixture's tests start from and gives them solid sprites and a colour check.
 * SetUp aims an orthographic camera at a render texture; tests then add sprites, render, and
 * compare pixels by byte value.
 */
#include "graphics_test_support.h"

#include <cmath>

#include "engine/core/object_store.h"

namespace engine::test {

void GraphicsTest::SetUp() {
  // Must come first: the objects created below need a running engine.
  TestEngine::SetUp();
  target = &ObjectStore::Create<RenderTexture>(kSize, kSize, 24);
  target->SetName("target");
  SceneObject& eye = SceneObject::Create("camera");
  eye.transform().SetPosition({0, 0, -10});
  camera = &eye.AddComponent<Camera>();
  camera->SetOrthographic(true);
  // The size is half the view's height: 64 / 8 / 2 = 4. The square target makes the width match,
  // so the view spans -4 to 4 both ways and world x lands on pixel 32 + 8x.
  camera->SetOrthographicSize(kSize / kPixelsPerUnit / 2);
  camera->SetTargetTexture(target);
  camera->SetBackgroundColor(Color::black);
}

Sprite& GraphicsTest::WhiteSprite() {
  // Made on first use and then shared, so a test's sprites all use one texture.
  if (_white == nullptr) {
    Texture2D& texture = ObjectStore::Create<Texture2D>(1, 1);
    texture.SetPixel(0, 0, Color::white);
    // One pixel at one pixel per unit is one unit wide, which covers 8 target pixels at scale 1.
    _white =
        &Sprite::Create(texture, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f, 0, SpriteMeshType::FullRect);
  }
  return *_white;
}

SpriteRenderer& GraphicsTest::AddSprite(const std::string& name, Vec3 position, Color color,
                                        Vec3 scale) {
  SceneObject& object = SceneObject::Create(name);
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(scale);
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
  renderer.SetSprite(&WhiteSprite());
  // The sprite is white, so multiplying by this colour shows it unchanged.
  renderer.SetColor(color);
  return renderer;
}

::testing::AssertionResult SameColor(Color actual, Color expected) {
  // Rounds to the nearest byte: 0.5 gives 127.5, hence 128, which matches a stored 128 / 255 read
  // back as about 0.502.
  const auto byte = [](float v) { return std::lround(v * 255.0f); };
  if (byte(actual.r) == byte(expected.r) && byte(actual.g) == byte(expected.g) &&
      byte(actual.b) == byte(expected.b) && byte(actual.a) == byte(expected.a)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
         << expected.a << ")";
}

}  // namespace engine::test
