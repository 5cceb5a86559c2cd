#include "engine/skeletal/skeletal_animator.h"

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class SkeletalAnimatorTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // A picture whose left half is red and right half blue, as the atlas page.
    Texture2D& page = ObjectStore::Create<Texture2D>(2, 1);
    page.SetFilterMode(FilterMode::Point);
    page.SetPixel(0, 0, Color::red);
    page.SetPixel(1, 0, Color::blue);
    atlas = &ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kSprite));
    atlas->SetMainTexture(&page);
    data = &ObjectStore::Create<SkeletalData>();
    data->SetName("hero");
    data->SetAnimations({{"idle", 0.51f, {}}, {"wave", 0.31f, {}}});
    data->SetBounds(Rect(-2, -1, 4, 2));
    data->SetAtlasMaterials({atlas});

    target = &ObjectStore::Create<RenderTexture>(64, 64, 24);
    SceneObject& eye = SceneObject::Create("camera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4);  // 8 pixels per unit
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color::black);
  }

  SkeletalAnimator& Make() {
    SceneObject& object = SceneObject::Create("hero");
    object.SetActive(false);
    SkeletalAnimator& skeleton = SkeletalAnimator::AddTo(object);
    skeleton.SetSkeletonData(data);
    skeleton.SetAnimationName("idle");
    skeleton.SetLoop(true);
    object.SetActive(true);  // wakes: Initialize plays the idle
    return skeleton;
  }

  Material* atlas = nullptr;
  SkeletalData* data = nullptr;
  RenderTexture* target = nullptr;
  Camera* camera = nullptr;
};

TEST_F(SkeletalAnimatorTest, ItUpdatesItselfOnlyWhileEnabledAndGameCodeCanUpdateItByHand) {
  SkeletalAnimator& skeleton = Make();
  ASSERT_TRUE(skeleton.isValid());
  int completes = 0;
  skeleton.state().onComplete += Lambda([&completes](SkeletalTrack&) { ++completes; });
  Step(31);
  EXPECT_EQ(completes, 1);  // 0.51 s of idle
  const float held = skeleton.state().GetCurrent(0)->trackTime;

  skeleton.SetEnabled(false);
  Step(30);
  EXPECT_EQ(skeleton.state().GetCurrent(0)->trackTime, held) << "disabled: no update of its own";
  skeleton.Update(0.6f);
  EXPECT_EQ(completes, 2) << "by hand";

  skeleton.SetEnabled(true);
  skeleton.SetTimeScale(0.0f);
  Step(30);
  EXPECT_NEAR(skeleton.state().GetCurrent(0)->trackTime, held + 0.6f, 1e-5f) << "frozen";

  // A new name plays at once on track 0; the loop flag follows for the entry it started.
  skeleton.SetAnimationName("wave");
  EXPECT_EQ(skeleton.state().GetCurrent(0)->animationName(), "wave");
  EXPECT_TRUE(skeleton.state().GetCurrent(0)->loop);
  skeleton.SetLoop(false);
  EXPECT_FALSE(skeleton.state().GetCurrent(0)->loop);
}

TEST_F(SkeletalAnimatorTest, ItDrawsItsBoundsWithTheAtlasMaterialOrItsOverride) {
  SkeletalAnimator& skeleton = Make();
  camera->Render();
  // The bounds run from x = -2 to 2 (pixels 16 to 48): left half red, right half blue.
  EXPECT_EQ(target->GetPixel(20, 32), Color::red);
  EXPECT_EQ(target->GetPixel(44, 32), Color::blue);
  EXPECT_EQ(target->GetPixel(10, 32), Color::black);
  EXPECT_EQ(target->GetPixel(20, 42), Color::black) << "one unit above the origin at most";

  skeleton.SetFlipX(true);
  camera->Render();
  EXPECT_EQ(target->GetPixel(20, 32), Color::blue) << "mirrored";

  // An override draws in the atlas material's place; a property block tints it.
  Material& shadow = ObjectStore::Create<Material>(*atlas);
  shadow.SetColor(Color(0, 1, 0, 1));
  skeleton.SetMaterialOverride(*atlas, &shadow);
  EXPECT_EQ(skeleton.drawnMaterial(), &shadow);
  camera->Render();
  EXPECT_EQ(target->GetPixel(20, 32), Color::black) << "blue times green";
  EXPECT_EQ(target->GetPixel(44, 32), Color::black);
  skeleton.SetMaterialOverride(*atlas, nullptr);
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color(1, 0, 0, 1));
  skeleton.meshRenderer()->SetPropertyBlock(block);
  camera->Render();
  EXPECT_EQ(target->GetPixel(44, 32), Color::red) << "the red half, mirrored, tinted red";
  EXPECT_EQ(target->GetPixel(20, 32), Color::black);

  // Disabled, it still shows its last pose: only its own update stops.
  skeleton.SetEnabled(false);
  camera->Render();
  EXPECT_EQ(target->GetPixel(44, 32), Color::red);
}

// A listener of the state may build the skeleton anew (new data shown when an animation
// completes): the state that raised the event is replaced, not destroyed under its own call.
TEST_F(SkeletalAnimatorTest, AListenerMayInitializeTheSkeletonAgain) {
  SkeletalAnimator& skeleton = Make();
  int rebuilt = 0;
  skeleton.state().onComplete += Lambda([&](SkeletalTrack&) {
    ++rebuilt;
    skeleton.SetAnimationName("wave");
    skeleton.Initialize(true);
  });
  Step(31);  // the idle completes once
  EXPECT_EQ(rebuilt, 1);
  ASSERT_TRUE(skeleton.isValid());
  EXPECT_EQ(skeleton.state().GetCurrent(0)->animationName(), "wave");
  Step(31);
  EXPECT_EQ(rebuilt, 1) << "the new state has none of the old one's listeners";
}

TEST_F(SkeletalAnimatorTest, DataDestroyedUnderItLeavesNothingToPlay) {
  SkeletalAnimator& skeleton = Make();
  DestroyNow(*data);
  Step();
  EXPECT_FALSE(skeleton.isValid());
  EXPECT_EQ(skeleton.drawnMaterial(), nullptr);
  Step();
}

}  // namespace
}  // namespace engine
