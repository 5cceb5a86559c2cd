/*
 * Checks components that pass their own enabled state on to something else: an animator, an
 * animator parameter, colliders, event listeners or particle systems. The tests toggle a component
 * with SetEnabled or its object with SetActive and read the target straight away, so the effect
 * has to be immediate; only the particle test runs frames, to have something emitted. Several
 * objects are built inactive and activated once complete, so that the components wake with their
 * neighbours and settings in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "framework/services/components/scene/animator_enable_trigger.h"
#include "framework/services/components/scene/bool_animator.h"
#include "framework/services/components/scene/bool_animator_trigger.h"
#include "framework/services/components/scene/enable_group.h"
#include "framework/services/components/scene/event_trigger.h"
#include "framework/services/components/scene/particles_trigger.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

class EnableSwitchesTest : public testing::SceneComponentsTest {
 protected:
  static engine::SceneObject& ChildOf(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& child = engine::SceneObject::Create(name);
    child.transform().SetParent(&parent.transform());
    return child;
  }
};

TEST_F(EnableSwitchesTest, AnimatorAndBoolTriggersFollowTheirOwnEnabledFlag) {
  // Character() hands the object over inactive, so all three components are present before any of
  // them wakes.
  engine::SceneObject& object = Character();
  auto& animatorTrigger = object.AddComponent<AnimatorEnableTrigger>();
  object.AddComponent<BoolAnimator>();
  auto& boolTrigger = object.AddComponent<BoolAnimatorTrigger>();
  object.SetActive(true);
  EXPECT_TRUE(AnimatorOf(object).enabled());
  EXPECT_TRUE(AnimatorOf(object).GetBool("Visible"));

  animatorTrigger.SetEnabled(false);
  boolTrigger.SetEnabled(false);
  EXPECT_FALSE(AnimatorOf(object).enabled());
  EXPECT_FALSE(AnimatorOf(object).GetBool("Visible"));
  animatorTrigger.SetEnabled(true);
  boolTrigger.SetEnabled(true);
  EXPECT_TRUE(AnimatorOf(object).enabled());
  EXPECT_TRUE(AnimatorOf(object).GetBool("Visible"));
}

TEST_F(EnableSwitchesTest, GroupsSwitchWhatIsUnderThemAtEverySwitch) {
  engine::SceneObject& root = engine::SceneObject::Create("root");
  auto& own = root.AddComponent<engine::BoxCollider2D>();
  engine::SceneObject& child = ChildOf(root, "child");
  auto& childCollider = child.AddComponent<engine::CircleCollider2D>();
  engine::SceneObject& hidden = ChildOf(root, "hidden");
  auto& hiddenCollider = hidden.AddComponent<engine::BoxCollider2D>();
  // Made inactive before the group exists, so the group never finds this collider under an active
  // object.
  hidden.SetActive(false);
  auto& group = root.AddComponent<Collider2DGroup>();

  group.SetEnabled(false);
  EXPECT_FALSE(own.enabled());
  EXPECT_FALSE(childCollider.enabled());
  EXPECT_TRUE(hiddenCollider.enabled()) << "inactive descendants are left alone";

  // Added while the group is off, yet it starts enabled: the group acts only when it is switched,
  // so the next switches have to pick it up.
  auto& later = ChildOf(root, "later").AddComponent<engine::BoxCollider2D>();
  group.SetEnabled(true);
  EXPECT_TRUE(own.enabled());
  EXPECT_TRUE(childCollider.enabled());
  // The three are `own`, `childCollider` and `later`; the inactive `hidden` is not counted.
  // Appending to the two found at the switch-off would give at least five.
  EXPECT_EQ(group.childs().size(), 3u) << "the list is gathered again, not appended to";
  group.SetEnabled(false);
  EXPECT_FALSE(later.enabled());

  // The generic group: once loaded its children take its own flag.
  engine::SceneObject& holder = engine::SceneObject::Create("holder");
  holder.SetActive(false);
  auto& collider = holder.AddComponent<engine::BoxCollider2D>();
  auto& generic = holder.AddComponent<EnableGroup<engine::Collider2D>>();
  // Switched off before the holder first wakes. No SetEnabled call follows the activation, so the
  // collider can only go off because the group applies its flag on loading.
  generic.SetEnabled(false);
  holder.SetActive(true);
  EXPECT_FALSE(collider.enabled());
  generic.SetEnabled(true);
  EXPECT_TRUE(collider.enabled());
  generic.SetEnabled(false);
  EXPECT_FALSE(collider.enabled());
}

TEST_F(EnableSwitchesTest, AnEventTriggerRaisesEachChange) {
  engine::SceneObject& object = engine::SceneObject::Create("object");
  object.SetActive(false);
  auto& trigger = object.AddComponent<EventTrigger>();
  object.SetActive(true);  // no listener yet: nothing to raise
  std::vector<std::string> heard;
  trigger.enable() += engine::Lambda([&] { heard.push_back("enable"); });
  trigger.disable() += engine::Lambda([&] { heard.push_back("disable"); });
  // Both the object's activity and the component's own flag count as changes: deactivating gives
  // "disable", activating "enable", and SetEnabled(false) the last "disable". The first activation
  // is missing from the list because it came before the listeners.
  object.SetActive(false);
  object.SetActive(true);
  trigger.SetEnabled(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"disable", "enable", "disable"}));
}

TEST_F(EnableSwitchesTest, AParticlesTriggerPlaysWhileEnabledAndLetsParticlesPlayOut) {
  engine::SceneObject& root = engine::SceneObject::Create("effects");
  root.SetActive(false);
  auto& system = ChildOf(root, "sparks").AddComponent<engine::ParticleSystem>();
  auto& nested = ChildOf(system.sceneObject(), "glow").AddComponent<engine::ParticleSystem>();
  for (engine::ParticleSystem* s : {&system, &nested}) {
    // With playOnAwake off, only the trigger can start these systems.
    s->main().playOnAwake = false;
    s->main().startLifetime = 1.0f;
    s->emission().rateOverTime = 60.0f;
  }
  auto& trigger = root.AddComponent<ParticlesTrigger>();
  root.SetActive(true);
  ASSERT_TRUE(trigger.isValid());
  // Ten frames give the 60 per second emission time to produce particles, which the count after
  // the switch-off relies on.
  Step(10);
  EXPECT_TRUE(system.isEmitting());
  EXPECT_TRUE(nested.isEmitting()) << "with its descendants' systems";

  trigger.SetEnabled(false);
  EXPECT_FALSE(system.isEmitting());
  EXPECT_FALSE(nested.isEmitting());
  // No frame has run since the switch-off, so a trigger that cleared the particles would show zero
  // here.
  EXPECT_GT(nested.particleCount(), 0) << "what was emitted plays out";

  engine::SceneObject& empty = engine::SceneObject::Create("no effect");
  auto& idle = empty.AddComponent<ParticlesTrigger>();
  EXPECT_FALSE(idle.isValid());
  // With no particle system below it the trigger has nothing to switch; toggling it must simply
  // get through without failing.
  idle.SetEnabled(false);
  idle.SetEnabled(true);
}

}  // namespace
}  // namespace Zarn::Core
