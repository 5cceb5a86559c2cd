/*
 * Checks components that keep UI objects in step with their surroundings: particles with canvas
 * groups, rectangles with an origin rectangle, a label with the frame rate, and an image with a
 * replacement material. Most of them do their work in a pass after each frame, so the tests change
 * an input, run Step or Tick, and then read the result. Disabling the particle trigger and
 * toggling the material trigger act at once and are read without a frame. The particle tests share
 * one hierarchy, built by EffectInGroup, which leaves pointers to its parts in the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "framework/services/components/scene/image_material_replace_trigger.h"
#include "framework/services/components/scene/particles_trigger_by_canvas.h"
#include "framework/services/components/scene/rect_transform_duplicate.h"
#include "framework/services/components/scene/zarn_fps_counter.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

class UiComponentsTest : public testing::SceneComponentsTest {
 protected:
  // A canvas with a faded group holding a looping effect, and the trigger on the effect; with
  // `canvasAlpha` the canvas has a faded group of its own as well.
  ParticlesTriggerByCanvas& EffectInGroup(float groupAlpha, bool blend,
                                          std::optional<float> canvasAlpha = std::nullopt) {
    engine::SceneObject& canvasObject = engine::SceneObject::Create("canvas");
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    if (canvasAlpha) canvasObject.AddComponent<engine::CanvasGroup>().SetAlpha(*canvasAlpha);
    engine::SceneObject& panel = engine::SceneObject::Create("panel", canvasObject.transform());
    group = &panel.AddComponent<engine::CanvasGroup>();
    group->SetAlpha(groupAlpha);
    engine::SceneObject& effect = engine::SceneObject::Create("effect", panel.transform());
    // Kept inactive until the renderer, the trigger and `_blendMaterial` are in place, so the
    // trigger wakes with its final settings.
    effect.SetActive(false);
    system = &effect.AddComponent<engine::ParticleSystem>();
    // Any playing seen by the tests then comes from the trigger, not from the system itself.
    system->main().playOnAwake = false;
    system->main().startLifetime = 2.0f;
    system->emission().rateOverTime = 60.0f;
    renderer = &effect.AddComponent<engine::ParticleSystemRenderer>();
    auto& trigger = effect.AddComponent<ParticlesTriggerByCanvas>();
    trigger._blendMaterial = blend;
    effect.SetActive(true);
    return trigger;
  }

  // These stay null until EffectInGroup runs, and another call would point them at the new
  // hierarchy.
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::ParticleSystem* system = nullptr;
  engine::ParticleSystemRenderer* renderer = nullptr;
};

TEST_F(UiComponentsTest, ParticlesFollowTheCanvasGroupsAlphaAgainstTheCutOff) {
  // 0.5 is exact in binary, so this really tests equality: the alpha has to be above the cut-off,
  // and 0.51 below is enough.
  ParticlesTriggerByCanvas& trigger = EffectInGroup(0.5f, false);
  Step(5);
  EXPECT_FALSE(system->isPlaying()) << "an alpha at the cut-off keeps the particles off";
  group->SetAlpha(0.51f);
  Step(5);
  EXPECT_TRUE(system->isEmitting());
  EXPECT_GT(system->particleCount(), 0);

  // The group's alpha is still 0.51 here, so a disabled canvas is enough by itself to stop the
  // particles.
  canvas->SetEnabled(false);
  Step();
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 0) << "stopped and cleared";
  canvas->SetEnabled(true);
  Step();
  EXPECT_TRUE(system->isEmitting()) << "back with the next after-frame pass";

  // Switching off takes effect within the call, while switching on again waits for the next frame.
  trigger.SetEnabled(false);
  EXPECT_FALSE(system->isPlaying()) << "disabling switches the particles off";
  EXPECT_EQ(system->particleCount(), 0);
  trigger.SetEnabled(true);
  Step();
  EXPECT_TRUE(system->isEmitting()) << "and the next after-frame pass on again";
}

TEST_F(UiComponentsTest, WithBlendingTheParticlesPlayAtAnyAlphaAndOnlyFade) {
  // The canvas group's 0.5 times the panel group's 0.4 gives the 0.2 expected below. That is under
  // the cut-off of the previous test, yet the particles must still play.
  EffectInGroup(0.4f, true, 0.5f);
  engine::Material& shared = engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(engine::BuiltinShaders::kSprite));
  // Three different colour channels and a full alpha, so a fade that touched the wrong channel or
  // the shared material would show.
  shared.SetColor("_Color", engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
  renderer->SetSharedMaterial(&shared);
  Step();
  EXPECT_TRUE(system->isEmitting());
  const engine::Color faded = renderer->material().GetColor("_Color");
  EXPECT_FLOAT_EQ(faded.a, 0.2f) << "the product of the enclosing groups' alpha";
  EXPECT_FLOAT_EQ(faded.g, 0.5f) << "red, green and blue are kept";
  EXPECT_FLOAT_EQ(shared.GetColor("_Color").a, 1.0f) << "the renderer's own copy fades";
}

TEST_F(UiComponentsTest, ACopiedEffectFollowsItsOwnCanvasGroups) {
  EffectInGroup(0.2f, true);
  Step();
  ASSERT_TRUE(system->isEmitting());
  // A sibling of the panel under the same canvas, so the copy has a different enclosing group from
  // the original. The canvas has no group of its own here, which leaves 0.8 and 0.2 as the full
  // products.
  engine::SceneObject& brighter = engine::SceneObject::Create("brighter", canvas->transform());
  brighter.AddComponent<engine::CanvasGroup>().SetAlpha(0.8f);
  engine::SceneObject& copy = engine::Instantiate(system->sceneObject(), &brighter.transform());
  // One frame updates both effects, so a copy still tied to the original's group or renderer would
  // show up in either alpha.
  Step();
  EXPECT_TRUE(copy.GetComponent<engine::ParticleSystem>()->isEmitting())
      << "the copy starts its own particles";
  EXPECT_FLOAT_EQ(
      copy.GetComponent<engine::ParticleSystemRenderer>()->material().GetColor("_Color").a, 0.8f);
  EXPECT_FLOAT_EQ(renderer->material().GetColor("_Color").a, 0.2f)
      << "the original's renderer keeps its own group's alpha";
}

TEST_F(UiComponentsTest, DuplicatesCopyTheOriginsSizeAlongTheChosenAxes) {
  engine::SceneObject& root = engine::SceneObject::Create("root");
  auto& origin =
      engine::SceneObject::Create("origin", root.transform()).AddComponent<engine::RectTransform>();
  origin.SetSizeDelta({120.0f, 40.0f});
  auto& both =
      engine::SceneObject::Create("both", root.transform()).AddComponent<engine::RectTransform>();
  auto& heightOnly =
      engine::SceneObject::Create("height", root.transform()).AddComponent<engine::RectTransform>();
  // A width unlike the origin's 120, so the last check can tell a kept width from a copied one.
  heightOnly.SetSizeDelta({10.0f, 10.0f});
  auto& duplicate = root.AddComponent<RectTransformDuplicate>();
  duplicate._origin = &origin;
  // The null entry must be skipped without disturbing the valid one.
  duplicate._duplicates = {&both, nullptr};
  Step();
  EXPECT_EQ(both.sizeDelta(), engine::Vec2(120.0f, 40.0f));
  // With the width switched off only the height is taken over: 10 x 10 becomes 10 x 40.
  duplicate._applyWidth = false;
  duplicate._duplicates = {&heightOnly};
  Step();
  EXPECT_EQ(heightOnly.sizeDelta(), engine::Vec2(10.0f, 40.0f));
}

TEST_F(UiComponentsTest, TheFpsCounterShowsTheRateOfEachRunOfFrames) {
  engine::SceneObject& object = engine::SceneObject::Create("fps");
  auto& label = object.AddComponent<engine::TextLabel>();
  object.AddComponent<ZarnFpsCounter>();
  // Tick is given the frame length because the expected rates depend on it. The label stays empty
  // until the tenth frame ends the run: 10 frames in 1/6 s make 60.
  for (int i = 0; i < 9; ++i) engine().Tick(1.0 / 60.0);
  EXPECT_EQ(label.text(), "");
  engine().Tick(1.0 / 60.0);
  EXPECT_EQ(label.text(), "60");
  // Ten frames in 1 s make 10. Had the count and time carried over, 20 frames in about 1.17 s
  // would show 17.
  for (int i = 0; i < 10; ++i) engine().Tick(0.1);
  EXPECT_EQ(label.text(), "10") << "a new count";

  // Five steady frames of 0.4 s add up to exactly 2 s: 2.5 frames a second, shown as 2.
  engine::SceneObject& slow = engine::SceneObject::Create("slow");
  auto& slowLabel = slow.AddComponent<engine::TextLabel>();
  // Shortens the run to five frames for this counter only; the first one ticks along, but its
  // label is not read again.
  slow.AddComponent<ZarnFpsCounter>()._framesCount = 5;
  for (int i = 0; i < 5; ++i) engine().Tick(0.4);
  EXPECT_EQ(slowLabel.text(), "2") << "halves go to the even neighbour";
}

TEST_F(UiComponentsTest, AnImageShowsTheReplacementWhileTheTriggerIsEnabled) {
  engine::SceneObject& object = engine::SceneObject::Create("image");
  object.SetActive(false);
  auto& image = object.AddComponent<engine::Image>();
  engine::Material& origin = engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(engine::BuiltinShaders::kSprite));
  // Built from `origin` but a separate object, so the checks compare which material the image
  // holds, not how it looks.
  engine::Material& replace = engine::ObjectStore::Create<engine::Material>(origin);
  // Set before the trigger first wakes, since this is the material it has to give back when
  // disabled.
  image.SetMaterial(&origin);
  auto& trigger = object.AddComponent<ImageMaterialReplaceTrigger>();
  trigger._replace = &replace;
  object.SetActive(true);
  EXPECT_EQ(image.material(), &replace);
  trigger.SetEnabled(false);
  EXPECT_EQ(image.material(), &origin) << "the material from before any replacement";
  // A second round shows that restoring the original does not use up the replacement.
  trigger.SetEnabled(true);
  EXPECT_EQ(image.material(), &replace);
}

}  // namespace
}  // namespace Zarn::Core
