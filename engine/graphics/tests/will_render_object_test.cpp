/*
 * Checks that components joined to a sprite's renderer are called just before a camera draws it,
 * and that what they set shows in that same draw. Each test puts a PaintBeforeDraw beside a
 * SpriteRenderer, renders, then reads the call count, and in the first test a pixel too. The other
 * tests cover renderers a camera skips, a listener switched off, a destroyed renderer and a
 * callback that throws.
 */
#include "engine/graphics/will_render_object.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

// Turns its sprite the colour it is given just before each draw, and counts the calls.
class PaintBeforeDraw : public Behaviour, public IOnWillRenderObject {
  ENGINE_COMPONENT(PaintBeforeDraw, "Test.PaintBeforeDraw");

 public:
  Color paint = Color::blue;
  int told = 0;
  bool fail = false;

  void OnWillRenderObject() override {
    // Counted before the throw, so a failing call still shows as told == 1.
    ++told;
    if (fail) throw std::runtime_error("paint failed");
    GetComponent<SpriteRenderer>()->SetColor(paint);
  }

 private:
  // Joins the renderer on the same object and dereferences it, so the SpriteRenderer must be there
  // before this component is enabled; the tests add it through AddSprite first.
  void OnEnable() { _ticket = WillRenderObject::Join(*this, *GetComponent<SpriteRenderer>()); }
  void OnDisable() { WillRenderObject::Leave(_ticket); }

  StableListTicket _ticket;
};

using WillRenderObjectTest = GraphicsTest;

TEST_F(WillRenderObjectTest, ComponentsSetValuesThatTheSameDrawUses) {
  SpriteRenderer& sprite = AddSprite("sprite", {0, 0, 0}, Color::red, {4, 4, 1});
  PaintBeforeDraw& painter = sprite.sceneObject().AddComponent<PaintBeforeDraw>();
  Render();
  EXPECT_EQ(painter.told, 1);
  // The sprite was created red, so blue here shows that the colour set in the callback reached
  // this very draw.
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::blue));

  // Two cameras tell it twice; the engine's frames render the cameras with a target.
  SceneObject& second = SceneObject::Create("second camera");
  second.transform().SetPosition({0, 0, -10});
  Camera& other = second.AddComponent<Camera>();
  other.SetOrthographic(true);
  other.SetTargetTexture(target);
  // Drops the count from the first Render, so the 2 below is one call per camera in a single step.
  painter.told = 0;
  Step();
  EXPECT_EQ(painter.told, 2);
}

TEST_F(WillRenderObjectTest, OnlyRenderersTheCameraDrawsTellTheirComponents) {
  SpriteRenderer& outOfView = AddSprite("far", {100, 0, 0}, Color::red);
  PaintBeforeDraw& far = outOfView.sceneObject().AddComponent<PaintBeforeDraw>();
  SpriteRenderer& hidden = AddSprite("layer 5", {0, 0, 0}, Color::red);
  hidden.sceneObject().SetLayer(5);
  PaintBeforeDraw& onLayer = hidden.sceneObject().AddComponent<PaintBeforeDraw>();
  camera->SetCullingMask(~(1u << 5));
  SpriteRenderer& switchedOff = AddSprite("renderer off", {0, 0, 0}, Color::red);
  PaintBeforeDraw& rendererOff = switchedOff.sceneObject().AddComponent<PaintBeforeDraw>();
  switchedOff.SetEnabled(false);
  SpriteRenderer& quiet = AddSprite("listener off", {0, 0, 0}, Color::red);
  PaintBeforeDraw& listenerOff = quiet.sceneObject().AddComponent<PaintBeforeDraw>();
  listenerOff.SetEnabled(false);

  Render();
  EXPECT_EQ(far.told, 0);
  EXPECT_EQ(onLayer.told, 0);
  EXPECT_EQ(rendererOff.told, 0);
  EXPECT_EQ(listenerOff.told, 0);

  listenerOff.SetEnabled(true);
  Render();
  EXPECT_EQ(listenerOff.told, 1);
  // Destroys the renderer component and leaves the painter alive, so its count can still be read;
  // it stays at 1.
  DestroyNow(quiet);
  Render();
  EXPECT_EQ(listenerOff.told, 1) << "its renderer is gone";
}

TEST_F(WillRenderObjectTest, AFailingComponentIsLoggedAndTheOthersAreStillTold) {
  SpriteRenderer& first = AddSprite("first", {0, 0, 0}, Color::red);
  PaintBeforeDraw& failing = first.sceneObject().AddComponent<PaintBeforeDraw>();
  failing.fail = true;
  SpriteRenderer& second = AddSprite("second", {0, 0, 0}, Color::red);
  PaintBeforeDraw& painter = second.sceneObject().AddComponent<PaintBeforeDraw>();
  Render();
  EXPECT_EQ(failing.told, 1);
  EXPECT_EQ(painter.told, 1);
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "paint failed"));
}

}  // namespace
}  // namespace engine::test
