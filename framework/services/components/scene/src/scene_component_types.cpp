/*
 * Tells the engine's reflection which fields of each scene component it can reach by name, and
 * enters those components in the type registry. Each Describe sets the type name and pairs a
 * string key with a member, and the register function at the end lists each described type once. A
 * new component needs both parts. State that a component finds or counts at run time is left out
 * of its description.
 */
#include "framework/services/components/scene/scene_component_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "framework/services/components/scene/animator_enable_trigger.h"
#include "framework/services/components/scene/animator_idle_offset.h"
#include "framework/services/components/scene/animator_speed.h"
#include "framework/services/components/scene/bool_animator.h"
#include "framework/services/components/scene/bool_animator_trigger.h"
#include "framework/services/components/scene/enable_group.h"
#include "framework/services/components/scene/event_trigger.h"
#include "framework/services/components/scene/image_material_replace_trigger.h"
#include "framework/services/components/scene/particles_trigger.h"
#include "framework/services/components/scene/particles_trigger_by_canvas.h"
#include "framework/services/components/scene/rect_transform_duplicate.h"
#include "framework/services/components/scene/state_index_animator.h"
#include "framework/services/components/scene/trigger_animator.h"
#include "framework/services/components/scene/trigger_wait_proxy.h"
#include "framework/services/components/scene/world_ortho_camera_scale.h"
#include "framework/services/components/scene/zarn_fps_counter.h"

namespace Zarn::Core {

// The animator is described along with the offset because this component takes it from a field,
// not from its own object.
void AnimatorIdleOffset::Describe(engine::TypeBuilder<AnimatorIdleOffset>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_animator", &AnimatorIdleOffset::_animator)
      .field("_idleCycleOffsetParameter", &AnimatorIdleOffset::_idleCycleOffsetParameter)
      .field("_idleCycleOffset", &AnimatorIdleOffset::_idleCycleOffset);
}

// Uses the same keys as the fixed variant, but here the offset is a range from which Start draws
// one value.
void AnimatorRandomIdleOffset::Describe(engine::TypeBuilder<AnimatorRandomIdleOffset>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_animator", &AnimatorRandomIdleOffset::_animator)
      .field("_idleCycleOffsetParameter", &AnimatorRandomIdleOffset::_idleCycleOffsetParameter)
      .field("_idleCycleOffset", &AnimatorRandomIdleOffset::_idleCycleOffset);
}

// Holds a list of animators under a plural key; the parameter name and the range are shared by the
// whole list.
void AnimatorsRandomIdleOffset::Describe(engine::TypeBuilder<AnimatorsRandomIdleOffset>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_animators", &AnimatorsRandomIdleOffset::_animators)
      .field("_idleCycleOffsetParameter", &AnimatorsRandomIdleOffset::_idleCycleOffsetParameter)
      .field("_idleCycleOffset", &AnimatorsRandomIdleOffset::_idleCycleOffset);
}

// The speed is a single number here and a range in the random variant below, although both use the
// same key.
void AnimatorSpeed::Describe(engine::TypeBuilder<AnimatorSpeed>& b) {
  b.name(std::string(kEngineTypeName)).field("_speed", &AnimatorSpeed::_speed);
}

void RandomAnimatorSpeed::Describe(engine::TypeBuilder<RandomAnimatorSpeed>& b) {
  b.name(std::string(kEngineTypeName)).field("_speed", &RandomAnimatorSpeed::_speed);
}

// The bool itself is not a field: it lives in the animator under the parameter named here. The two
// state names matter only to the immediate and the awaited setter.
void BoolAnimator::Describe(engine::TypeBuilder<BoolAnimator>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_boolParameter", &BoolAnimator::_boolParameter)
      .field("_trueState", &BoolAnimator::_trueState)
      .field("_falseState", &BoolAnimator::_falseState);
}

// The trigger and the state are separate names because a trigger need not be called after the
// state it starts. Run uses only the trigger; RunAsync needs both.
void TriggerAnimator::Describe(engine::TypeBuilder<TriggerAnimator>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_trigger", &TriggerAnimator::_trigger)
      .field("_stateName", &TriggerAnimator::_stateName);
}

// Only the parameter name is described. The index is read from the animator and the event's
// subscribers are added in code.
void StateIndexAnimator::Describe(engine::TypeBuilder<StateIndexAnimator>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_stateIndexParam", &StateIndexAnimator::_stateIndexParam);
}

// The camera reference is left out because the component finds it on its own object.
void WorldOrthoCameraScale::Describe(engine::TypeBuilder<WorldOrthoCameraScale>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_referenceHeightAspect", &WorldOrthoCameraScale::_referenceHeightAspect)
      .field("_referenceWidthAspect", &WorldOrthoCameraScale::_referenceWidthAspect)
      .field("_orthographicSizeRange", &WorldOrthoCameraScale::_orthographicSizeRange)
      .field("_maxRect", &WorldOrthoCameraScale::_maxRect);
}

// The original material is not described, since Awake takes it from the image.
void ImageMaterialReplaceTrigger::Describe(engine::TypeBuilder<ImageMaterialReplaceTrigger>& b) {
  b.name(std::string(kEngineTypeName)).field("_replace", &ImageMaterialReplaceTrigger::_replace);
}

// The cut-off applies when no blend material is set; the colour property name is used only when
// one is. The canvases, groups and renderers are collected in Awake and so are not listed.
void ParticlesTriggerByCanvas::Describe(engine::TypeBuilder<ParticlesTriggerByCanvas>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_alphaCutOff", &ParticlesTriggerByCanvas::_alphaCutOff)
      .field("_blendMaterial", &ParticlesTriggerByCanvas::_blendMaterial)
      .field("_colorPropertyName", &ParticlesTriggerByCanvas::_colorPropertyName);
}

// The two flags choose independently which axis of the origin's size is copied.
void RectTransformDuplicate::Describe(engine::TypeBuilder<RectTransformDuplicate>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_origin", &RectTransformDuplicate::_origin)
      .field("_duplicates", &RectTransformDuplicate::_duplicates)
      .field("_applyWidth", &RectTransformDuplicate::_applyWidth)
      .field("_applyHeight", &RectTransformDuplicate::_applyHeight);
}

// The label, frame count and timer are working state and stay out of the description.
void ZarnFpsCounter::Describe(engine::TypeBuilder<ZarnFpsCounter>& b) {
  b.name(std::string(kEngineTypeName)).field("_framesCount", &ZarnFpsCounter::_framesCount);
}

// Content places these; they have no fields of their own.
void AnimatorEnableTrigger::Describe(engine::TypeBuilder<AnimatorEnableTrigger>& b) {
  b.name(std::string(kEngineTypeName));
}

void BoolAnimatorTrigger::Describe(engine::TypeBuilder<BoolAnimatorTrigger>& b) {
  b.name(std::string(kEngineTypeName));
}

void Collider2DGroup::Describe(engine::TypeBuilder<Collider2DGroup>& b) {
  b.name(std::string(kEngineTypeName));
}

void EventTrigger::Describe(engine::TypeBuilder<EventTrigger>& b) {
  b.name(std::string(kEngineTypeName));
}

void ParticlesTrigger::Describe(engine::TypeBuilder<ParticlesTrigger>& b) {
  b.name(std::string(kEngineTypeName));
}

// A pending wait is run-time state, so only the type name is given.
void TriggerWaitProxy::Describe(engine::TypeBuilder<TriggerWaitProxy>& b) {
  b.name(std::string(kEngineTypeName));
}

// Must be run on a registry before that registry can know these types. The list is kept by hand,
// so a component described above but not added here stays unregistered.
void RegisterFrameworkServicesComponentsSceneTypes(engine::TypeRegistry& registry) {
  registry.Register<AnimatorIdleOffset>();
  registry.Register<AnimatorRandomIdleOffset>();
  registry.Register<AnimatorsRandomIdleOffset>();
  registry.Register<AnimatorSpeed>();
  registry.Register<RandomAnimatorSpeed>();
  registry.Register<AnimatorEnableTrigger>();
  registry.Register<BoolAnimatorTrigger>();
  registry.Register<Collider2DGroup>();
  registry.Register<EventTrigger>();
  registry.Register<ParticlesTrigger>();
  registry.Register<BoolAnimator>();
  registry.Register<TriggerAnimator>();
  registry.Register<StateIndexAnimator>();
  registry.Register<WorldOrthoCameraScale>();
  registry.Register<TriggerWaitProxy>();
  registry.Register<ImageMaterialReplaceTrigger>();
  registry.Register<ParticlesTriggerByCanvas>();
  registry.Register<RectTransformDuplicate>();
  registry.Register<ZarnFpsCounter>();
}

}  // namespace Zarn::Core
