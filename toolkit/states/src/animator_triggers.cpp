/*
 * Turns trigger names into triggers set on an animator, passing them through filters and
 * replacements on the way. TriggerAdapter::PlanTriggers gathers names and plans a step;
 * ApplyTrigger then hands the last name, with the history of all names gathered, to
 * AnimatorTriggersAdapter::SetTrigger. That method lets the filters veto the name, swaps it where
 * a mix matches the history, resets the competing triggers and sets the chosen one.
 * ApplyActionSetAnimationTrigger skips the planning and calls SetTrigger directly.
 */
#include "toolkit/states/animator_triggers.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/planner.h"
#include "toolkit/states/content_limits.h"

namespace Zarn::CoreUtils::Sources::Core {

namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void ApplyAction::Describe(engine::TypeBuilder<ApplyAction>& b) {
  b.name(std::string(kEngineTypeName));
}

void ApplyActionSetAnimationTrigger::Describe(
    engine::TypeBuilder<ApplyActionSetAnimationTrigger>& b) {
  b.name(std::string(kEngineTypeName))
      .base<ApplyAction>()
      .field("animatorTriggersAdapter", &ApplyActionSetAnimationTrigger::animatorTriggersAdapter)
      .field("trigger", &ApplyActionSetAnimationTrigger::trigger);
}

void ApplyActionSetAnimationTrigger::Apply() {
  if (Triggers::AnimatorTriggersAdapter* adapter = animatorTriggersAdapter.get()) {
    // The null history means that no mix can match, so the trigger is set under its own name if
    // the filters let it through.
    adapter->SetTrigger(trigger, nullptr);
  }
}

}  // namespace Zarn::CoreUtils::Sources::Core

namespace Zarn::CoreUtils::Sources::Core::Triggers {

void TriggersFilter::Describe(engine::TypeBuilder<TriggersFilter>& b) {
  b.name(std::string(kEngineTypeName)).field("active", &TriggersFilter::active);
}

void AllowTriggers::Describe(engine::TypeBuilder<AllowTriggers>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TriggersFilter>()
      .field("triggers", &AllowTriggers::triggers)
      .onAfterDeserialize(&AllowTriggers::OnAfterDeserialize);
}

// An empty list refuses every trigger, the reverse of DiscardTriggers, where an empty list lets
// every trigger through.
bool AllowTriggers::CheckTrigger(std::string_view trigger) const {
  return Contains(triggers, trigger);
}

void AllowTriggers::OnAfterDeserialize() {
  LimitContentList(triggers, kEngineTypeName, "triggers");
}

void DiscardTriggers::Describe(engine::TypeBuilder<DiscardTriggers>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TriggersFilter>()
      .field("triggers", &DiscardTriggers::triggers)
      .onAfterDeserialize(&DiscardTriggers::OnAfterDeserialize);
}

bool DiscardTriggers::CheckTrigger(std::string_view trigger) const {
  return !Contains(triggers, trigger);
}

void DiscardTriggers::OnAfterDeserialize() {
  LimitContentList(triggers, kEngineTypeName, "triggers");
}

void AnimatorTriggerMix::Describe(engine::TypeBuilder<AnimatorTriggerMix>& b) {
  b.field("replaceTrigger", &AnimatorTriggerMix::replaceTrigger)
      .field("triggers", &AnimatorTriggerMix::triggers);
}

// Compares the two lists as sets: equal sizes, and every frame name found among the mix's
// triggers, in whatever order. A mix of {A, B} matches a history of {B, A} but not {A} or {A, B,
// C}. The size test suffices because PlanTriggers keeps the history free of duplicates.
bool AnimatorTriggerMix::Matches(const std::vector<std::string>* frameTriggers) const {
  if (frameTriggers == nullptr || frameTriggers->size() != triggers.size()) return false;
  return std::all_of(frameTriggers->begin(), frameTriggers->end(),
                     [this](const std::string& name) { return Contains(triggers, name); });
}

void AnimatorTriggersAdapter::Describe(engine::TypeBuilder<AnimatorTriggersAdapter>& b) {
  b.name(std::string(kEngineTypeName))
      .field("animator", &AnimatorTriggersAdapter::animator)
      .field("filters", &AnimatorTriggersAdapter::filters)
      .field("allTriggers", &AnimatorTriggersAdapter::allTriggers)
      .field("useInternalAdapter", &AnimatorTriggersAdapter::useInternalAdapter)
      .field("mixes", &AnimatorTriggersAdapter::mixes)
      .onAfterDeserialize(&AnimatorTriggersAdapter::OnAfterDeserialize);
}

// Copies the settings only. internalAdapter stays out because it was made for the other component;
// the copy gets its own from FromAnimator when first needed.
AnimatorTriggersAdapter::AnimatorTriggersAdapter(const AnimatorTriggersAdapter& other)
    : engine::Behaviour(other),
      animator(other.animator),
      filters(other.filters),
      allTriggers(other.allTriggers),
      useInternalAdapter(other.useInternalAdapter),
      mixes(other.mixes) {}

void AnimatorTriggersAdapter::OnAfterDeserialize() {
  LimitContentList(filters, kEngineTypeName, "filters");
  LimitContentList(allTriggers, kEngineTypeName, "allTriggers");
  LimitContentList(mixes, kEngineTypeName, "mixes");
  // Each mix holds a list of its own, which Matches walks, so the nested lists are limited as well
  // as the outer one.
  for (AnimatorTriggerMix& mix : mixes)
    LimitContentList(mix.triggers, kEngineTypeName, "mixes.triggers");
}

engine::Animator* AnimatorTriggersAdapter::Animator() {
  engine::Animator* live = animator.get();
  // The flag keeps the error to one per component, since this runs on each SetTrigger that passes
  // the filters and on each ResetTrigger.
  if (live == nullptr && !_missingAnimatorLogged) {
    _missingAnimatorLogged = true;
    engine::Log::Error("AnimatorTriggersAdapter '" + sceneObject().name() +
                       "': no animator set; its triggers are not set");
  }
  return live;
}

void AnimatorTriggersAdapter::SetTrigger(std::string_view trigger,
                                         const std::vector<std::string>* frameTriggers) {
  // Every active filter has to accept the requested name, not the replacement a mix may choose
  // later. A refusal returns before anything is reset, so the animator's triggers stay as they
  // were. Empty slots and inactive filters have no say.
  for (const engine::Ref<TriggersFilter>& ref : filters) {
    const TriggersFilter* filter = ref.get();
    if (filter != nullptr && filter->active && !filter->CheckTrigger(trigger)) return;
  }
  std::string_view chosen = trigger;
  // The first matching mix wins, so the order of mixes decides between two with the same triggers.
  for (const AnimatorTriggerMix& mix : mixes) {
    if (mix.Matches(frameTriggers)) {
      chosen = mix.replaceTrigger;
      break;
    }
  }
  engine::Animator* target = Animator();
  if (target == nullptr) return;
  // Clears the other listed triggers first so that none of them is left pending beside the chosen
  // one. With allTriggers {Idle, Run, Jump} and Jump chosen, Idle and Run are reset, then Jump is
  // set.
  for (const std::string& name : allTriggers) {
    if (name != chosen) target->ResetTrigger(name);
  }
  target->SetTrigger(chosen);
}

void AnimatorTriggersAdapter::ResetTrigger(std::string_view trigger) {
  if (engine::Animator* target = Animator()) target->ResetTrigger(trigger);
}

// With useInternalAdapter, all callers share one planner and therefore one history and one last
// trigger. Otherwise each call returns a new planner with its own state.
std::shared_ptr<TriggerAdapter> TriggerAdapter::FromAnimator(AnimatorTriggersAdapter& adapter) {
  if (!adapter.useInternalAdapter) return std::make_shared<TriggerAdapter>(Passkey{}, adapter);
  if (adapter.internalAdapter == nullptr) {
    adapter.internalAdapter = std::make_shared<TriggerAdapter>(Passkey{}, adapter);
  }
  return adapter.internalAdapter;
}

void TriggerAdapter::PlanTriggers(std::string trigger, bool ignoreEqualTriggers) {
  // The name is copied into the history before the next line moves it away. Planning Run and then
  // Jump leaves the history {Run, Jump} and _trigger at Jump.
  if (!Contains(_triggersFrameHistory, trigger)) _triggersFrameHistory.push_back(trigger);
  _trigger = std::move(trigger);
  // The step keeps this planner alive until it has run, as a caller may drop it at once.
  Zarn::Core::Asyncs::Planner::Chain()->AddAction(
      [self = std::shared_ptr<TriggerAdapter>(shared_from_this()), ignoreEqualTriggers] {
        self->ApplyTrigger(ignoreEqualTriggers);
      });
}

void TriggerAdapter::ApplyTrigger(bool ignoreEqualTriggers) {
  if (_trigger.empty()) return;  // an earlier planned step applied it already
  // A repeat of the last applied name is dropped when ignoreEqualTriggers is set. If several steps
  // are pending, the flag of the first to run decides, as it consumes _trigger.
  if (_trigger != _triggerLast || !ignoreEqualTriggers) {
    if (AnimatorTriggersAdapter* adapter = _animatorComponent.get()) {
      adapter->SetTrigger(_trigger, &_triggersFrameHistory);
    }
  }
  _triggersFrameHistory.clear();
  _triggerLast = std::move(_trigger);
  // A moved-from string has no guaranteed content, and the test at the top relies on _trigger
  // being empty once it is consumed.
  _trigger.clear();
}

void TriggerAdapter::ResetTriggers(std::span<const std::string> triggers) {
  AnimatorTriggersAdapter* adapter = _animatorComponent.get();
  if (adapter == nullptr) return;
  for (const std::string& name : triggers) adapter->ResetTrigger(name);
}

bool TriggerAdapter::TriggersEqual(const std::vector<std::string>* a,
                                   const std::vector<std::string>* b) {
  // Two nulls are equal and a null never equals a list, not even an empty one. Two lists must
  // agree in order too.
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

}  // namespace Zarn::CoreUtils::Sources::Core::Triggers
