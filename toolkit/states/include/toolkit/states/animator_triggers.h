#pragma once

// Animator triggers set one at a time: filters decide whether a trigger may be set, mixes
// replace a combination of triggers planned in one frame by another, and setting one resets
// every other trigger of the state machine.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/states/apply_action.h"

namespace Zarn::CoreUtils::Sources::Core::Triggers {

// Whether a trigger may be set; inactive filters let everything through.
class TriggersFilter : public engine::Behaviour {
  ENGINE_COMPONENT(TriggersFilter, "Zarn.CoreUtils.Sources.Core.Triggers.TriggersFilter");

 public:
  static void Describe(engine::TypeBuilder<TriggersFilter>& b);
  virtual bool CheckTrigger(std::string_view trigger) const = 0;

  bool active = true;

 protected:
  TriggersFilter() = default;
  TriggersFilter(const TriggersFilter& other) : engine::Behaviour(other), active(other.active) {}
};

// Lets through exactly the listed triggers.
class AllowTriggers : public TriggersFilter {
  ENGINE_COMPONENT(AllowTriggers, "Zarn.CoreUtils.Sources.Core.Triggers.AllowTriggers");

 public:
  static void Describe(engine::TypeBuilder<AllowTriggers>& b);
  bool CheckTrigger(std::string_view trigger) const override;

  std::vector<std::string> triggers;

 private:
  void OnAfterDeserialize();
};

// Lets through everything but the listed triggers.
class DiscardTriggers : public TriggersFilter {
  ENGINE_COMPONENT(DiscardTriggers, "Zarn.CoreUtils.Sources.Core.Triggers.DiscardTriggers");

 public:
  static void Describe(engine::TypeBuilder<DiscardTriggers>& b);
  bool CheckTrigger(std::string_view trigger) const override;

  std::vector<std::string> triggers;

 private:
  void OnAfterDeserialize();
};

// Triggers planned together (in any order) that set replaceTrigger instead.
struct AnimatorTriggerMix {
  static constexpr std::string_view kTypeName =
      "Zarn.CoreUtils.Sources.Core.Triggers.AnimatorTriggerMix";
  static void Describe(engine::TypeBuilder<AnimatorTriggerMix>& b);

  std::string replaceTrigger;
  std::vector<std::string> triggers;

  // frameTriggers exists, has as many entries, and each of them is one of `triggers`.
  bool Matches(const std::vector<std::string>* frameTriggers) const;
};

class TriggerAdapter;

class AnimatorTriggersAdapter : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorTriggersAdapter,
                   "Zarn.CoreUtils.Sources.Core.Triggers.AnimatorTriggersAdapter");

 public:
  static void Describe(engine::TypeBuilder<AnimatorTriggersAdapter>& b);

  AnimatorTriggersAdapter() = default;
  // The settings; the copy makes its own internal adapter.
  AnimatorTriggersAdapter(const AnimatorTriggersAdapter& other);

  // Sets `trigger` (or the replacement of the first mix that frameTriggers matches) unless an
  // active filter refuses it; every other name of allTriggers is reset first. frameTriggers may
  // be null.
  void SetTrigger(std::string_view trigger, const std::vector<std::string>* frameTriggers);
  void ResetTrigger(std::string_view trigger);

  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<TriggersFilter>> filters;
  std::vector<std::string> allTriggers;
  bool useInternalAdapter = false;
  std::vector<AnimatorTriggerMix> mixes;
  std::shared_ptr<TriggerAdapter> internalAdapter;

 private:
  void OnAfterDeserialize();
  engine::Animator* Animator();

  bool _missingAnimatorLogged = false;
};

// Plans triggers on the global planner: several planned before the planner runs collapse into
// one apply of the last of them, and the set of all of them can select a mix.
class TriggerAdapter : public std::enable_shared_from_this<TriggerAdapter> {
  struct Passkey {};

 public:
  TriggerAdapter(Passkey, AnimatorTriggersAdapter& adapter) : _animatorComponent(&adapter) {}

  // The adapter's internal planner when it uses one (made on the first call), else a new one.
  static std::shared_ptr<TriggerAdapter> FromAnimator(AnimatorTriggersAdapter& adapter);

  void PlanTriggers(std::string trigger, bool ignoreEqualTriggers);
  // Applies the planned trigger, once; with ignoreEqualTriggers the one applied last is not set
  // again.
  void ApplyTrigger(bool ignoreEqualTriggers);
  // Forgets the trigger applied last.
  void ResetLast() { _triggerLast.clear(); }
  void ResetTriggers(std::span<const std::string> triggers);

  // Both absent, or the same names at every index.
  static bool TriggersEqual(const std::vector<std::string>* a, const std::vector<std::string>* b);

  const std::string& trigger() const { return _trigger; }
  const std::string& triggerLast() const { return _triggerLast; }
  const std::vector<std::string>& triggersFrameHistory() const { return _triggersFrameHistory; }

 private:
  engine::Ref<AnimatorTriggersAdapter> _animatorComponent;
  std::string _trigger;
  std::string _triggerLast;
  std::vector<std::string> _triggersFrameHistory;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Triggers

namespace Zarn::CoreUtils::Sources::Core {

// Sets one trigger through an adapter (without frame triggers).
class ApplyActionSetAnimationTrigger : public ApplyAction {
  ENGINE_COMPONENT(ApplyActionSetAnimationTrigger,
                   "Zarn.CoreUtils.Sources.Core.ApplyActionSetAnimationTrigger");

 public:
  static void Describe(engine::TypeBuilder<ApplyActionSetAnimationTrigger>& b);
  void Apply() override;

  engine::Ref<Triggers::AnimatorTriggersAdapter> animatorTriggersAdapter;
  std::string trigger;
};

}  // namespace Zarn::CoreUtils::Sources::Core
