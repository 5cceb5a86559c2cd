/*
 * Advances one animator by one time step: pending plays and first entries, then time and clip
 * events, then curve values, then transitions. Each step returns false once a callback has made
 * the animator invalid, which ends the whole evaluation. The steps share the LayerRuntime entries
 * of the animator's runtime, while the compiled graph is held by the evaluation itself. Layer
 * state is updated before callbacks are sent, and playing states are passed to them as copies,
 * because a callback may change the runtime.
 */
#include "animator_evaluation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "property_binding.h"

namespace engine::detail {

void AnimatorEvaluation::Run(Animator& animator, double deltaTime) {
  AnimatorRuntime& runtime = *animator._runtime;
  // An Update from inside the animator's own callbacks would re-enter half-done state.
  if (runtime.compiled == nullptr || runtime.evaluating) return;
  // Stays set while callbacks run, so a nested Run on the same animator returns at once.
  runtime.evaluating = true;
  AnimatorEvaluation evaluation(animator);
  const bool finished = evaluation.ApplyPlaysAndEntries() && evaluation.AdvanceTime(deltaTime) &&
                        evaluation.ApplyCurves() && evaluation.RunTransitions();
  static_cast<void>(finished);  // an evaluation cut short by a callback simply ends
  // The animator is looked up again through the ref, because a callback may have destroyed it; the
  // runtime reference taken above must not be used here.
  if (Animator* still = evaluation._self.get()) {
    still->_runtime->evaluating = false;
    // Emptied only now that the steps have returned, so no callback of this evaluation is still
    // running when the contents go.
    still->_runtime->retired.clear();
  }
}

// Records what the animator looked like at the start; StillValid compares against it after
// callbacks.
AnimatorEvaluation::AnimatorEvaluation(Animator& animator)
    : _self(&animator),
      _compiled(animator._runtime->compiled),
      _generation(animator._runtime->generation),
      _wasLive(animator.isActiveAndEnabled()) {}

// False when the animator is gone, marked for destruction, has a new generation, or was live at
// the start and no longer is. An animator that was already inactive at the start may still be
// evaluated to the end.
bool AnimatorEvaluation::StillValid() const {
  const Animator* animator = _self.get();
  if (animator == nullptr || animator->isMarkedForDestroy()) return false;
  if (animator->_runtime->generation != _generation) return false;
  // Disabled by a callback: the rest of this frame's work is dropped (time stands still).
  return !_wasLive || animator->isActiveAndEnabled();
}

// Fetched anew on each call and dereferences the ref unchecked, so call it only while the animator
// is known to exist.
AnimatorRuntime& AnimatorEvaluation::runtime() const { return *animator()._runtime; }

// Step 1: pending Play jumps, and the entry of layers that were just bound.
bool AnimatorEvaluation::ApplyPlaysAndEntries() {
  const int layerCount = static_cast<int>(_compiled->layers.size());
  for (int i = 0; i < layerCount; ++i) {
    LayerRuntime& layer = runtime().layers[static_cast<std::size_t>(i)];
    if (layer.hasPendingPlay) {
      // Cleared before any callback runs, so a play requested from within one stays pending
      // instead of being wiped.
      layer.hasPendingPlay = false;
      const int target = layer.pendingState;
      double time = layer.pendingTime;
      // Negative infinity stands for a play without a start time. If the target is already playing
      // alone and has been entered, it simply carries on; otherwise it starts at its cycle offset.
      // During a transition even the current state counts as not playing, so it is restarted.
      if (std::isinf(layer.pendingTime) && layer.pendingTime < 0.0f) {
        const bool alreadyPlaying = layer.current.state == target && !layer.inTransition;
        if (alreadyPlaying && layer.entered) continue;
        if (!alreadyPlaying) {
          time = runtime().CycleOffsetOf(_compiled->layers[static_cast<std::size_t>(i)]
                                             .states[static_cast<std::size_t>(target)]);
        } else {
          time = runtime().CycleOffsetOf(runtime().StateOf(i, layer.current));
        }
      }
      if (!SwitchTo(i, target, time)) return false;
    } else if (!layer.entered && layer.current.state >= 0) {
      // The default state starts now, so parameters set since the bind (a cycle offset set on
      // load) still count.
      layer.current = StartState(layer.current.state,
                                 runtime().CycleOffsetOf(runtime().StateOf(i, layer.current)));
      // Set before the callbacks, so the entry is not repeated if one of them cuts the evaluation
      // short.
      layer.entered = true;
      const PlayingState entered = layer.current;
      if (!Enter(i, entered)) return false;
    }
  }
  return true;
}

// Step 2: time, and the events it passes.
bool AnimatorEvaluation::AdvanceTime(double deltaTime) {
  // Seconds scaled by the animator's speed; each state's own speed is applied on top in advance.
  const double scaled = deltaTime * animator().speed();
  const int layerCount = static_cast<int>(_compiled->layers.size());
  for (int i = 0; i < layerCount; ++i) {
    LayerRuntime& layer = runtime().layers[static_cast<std::size_t>(i)];
    if (layer.current.state < 0) continue;
    // Moves a state forward in normalized time, where 1.0 is one full length. With scaled 0.5,
    // state speed 1 and length 2, time grows by 0.25. The old time is kept as the start of the
    // covered stretch, and that start itself counts only on the first advance after the state
    // began.
    auto advance = [this, i, scaled](PlayingState& playing) {
      const CompiledState& state = runtime().StateOf(i, playing);
      playing.previous = playing.time;
      playing.includesPrevious = playing.fresh;
      playing.fresh = false;
      playing.time += scaled * runtime().SpeedOf(state) / state.length;
    };
    advance(layer.current);
    if (layer.inTransition) {
      advance(layer.next);
      // Measured in scaled seconds, not normalized time, and unaffected by the speed of either
      // state.
      layer.transitionElapsed += scaled;
    }
    // Copied after both states have advanced, because event handlers may alter the layer while the
    // events are being sent.
    const PlayingState current = layer.current;
    const bool inTransition = layer.inTransition;
    const PlayingState next = layer.next;
    if (!FireEvents(i, current)) return false;
    if (inTransition && !FireEvents(i, next)) return false;
  }
  return true;
}

// Step 3: the curves of the playing states, blended across a transition and over the layers
// below by the layer's weight (the first layer always counts fully).
bool AnimatorEvaluation::ApplyCurves() {
  struct Sample {
    const PropertyCurve* curve;
    float value;
  };
  // Converts normalized time to seconds in the clip. A looping state keeps only the fraction, so
  // 2.25 becomes 0.25 and -0.25 becomes 0.75; a state that doesn't loop holds at its first or last
  // instant. With a clip of 2 seconds, 0.25 reads the curves at 0.5.
  auto clipTime = [](const CompiledState& state, const PlayingState& playing) {
    const double cycle =
        state.loop ? playing.time - std::floor(playing.time) : std::clamp(playing.time, 0.0, 1.0);
    return static_cast<float>(cycle * state.clip->length);
  };

  const TypeRegistry* registry = Animator::typeRegistry();
  std::vector<Sample> samples;
  const int layerCount = static_cast<int>(_compiled->layers.size());
  for (int i = 0; i < layerCount; ++i) {
    const CompiledLayer& compiledLayer = _compiled->layers[static_cast<std::size_t>(i)];
    const float layerWeight = i == 0 ? 1.0f : compiledLayer.weight;
    const LayerRuntime layer = runtime().layers[static_cast<std::size_t>(i)];
    // A layer without weight writes nothing, though its time, events and transitions still run.
    if (layerWeight <= 0.0f || layer.current.state < 0) continue;

    samples.clear();
    const CompiledState& current = runtime().StateOf(i, layer.current);
    if (current.clip != nullptr) {
      const float time = clipTime(current, layer.current);
      for (const PropertyCurve& curve : current.clip->curves)
        samples.push_back({&curve, curve.Evaluate(time)});
    }
    if (layer.inTransition) {
      const CompiledState& next = runtime().StateOf(i, layer.next);
      // Share of the target state, from 0 to 1. A transition without a duration counts as
      // complete, which also avoids dividing by zero.
      const double w =
          layer.transitionDuration > 0.0
              ? std::clamp(layer.transitionElapsed / layer.transitionDuration, 0.0, 1.0)
              : 1.0;
      // Only samples of the source state are candidates for blending, so the search stops here
      // even as target samples are appended.
      const std::size_t fromSource = samples.size();
      if (next.clip != nullptr) {
        const float time = clipTime(next, layer.next);
        for (const PropertyCurve& curve : next.clip->curves) {
          const float value = curve.Evaluate(time);
          auto shared = std::find_if(
              samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(fromSource),
              [&curve](const Sample& s) {
                return s.curve->path == curve.path && s.curve->property == curve.property;
              });
          if (shared != samples.begin() + static_cast<std::ptrdiff_t>(fromSource)) {
            // With a source value of 2, a target value of 6 and w at 0.25, the result is 3.
            shared->value = static_cast<float>(shared->value * (1.0 - w) + value * w);
          } else {
            // A property driven by just one of the two clips is not blended; it gets that clip's
            // value in full throughout the transition.
            samples.push_back({&curve, value});
          }
        }
      }
    }

    // Writing starts only after the layer has been fully sampled, and each binding is resolved
    // right before its use.
    for (const Sample& sample : samples) {
      auto binding = PropertyBinding::Resolve(animator().sceneObject(), sample.curve->path,
                                              sample.curve->property, registry);
      // A curve whose path or property can't be resolved is skipped; the other curves still apply.
      if (!binding) continue;
      float value = sample.value;
      // Get returns what is there now, including what lower layers wrote in this step. With 10
      // there, a sample of 20 and a weight of 0.25, the property becomes 12.5.
      if (layerWeight < 1.0f) value = binding->Get() + (value - binding->Get()) * layerWeight;
      binding->Set(value);
      if (!StillValid()) return false;
    }
  }
  return true;
}

// Steps 4 to 6: finish transitions that have run their time, then test for new ones.
bool AnimatorEvaluation::RunTransitions() {
  const int layerCount = static_cast<int>(_compiled->layers.size());
  for (int i = 0; i < layerCount; ++i) {
    const CompiledLayer& compiledLayer = _compiled->layers[static_cast<std::size_t>(i)];
    LayerRuntime& layer = runtime().layers[static_cast<std::size_t>(i)];
    if (layer.current.state < 0) continue;

    if (layer.inTransition) {
      // No transition interrupts another one; it ends once its duration has passed.
      if (layer.transitionElapsed < layer.transitionDuration) continue;
      // The layer is switched over before the old state hears its exit. The target gets no enter
      // call here, as it was entered when the transition began.
      const PlayingState source = layer.current;
      layer.current = layer.next;
      layer.inTransition = false;
      if (!Exit(i, source)) return false;
      // The state that has just taken over is tested for transitions of its own in the next
      // evaluation at the earliest.
      continue;
    }

    const CompiledState& state = runtime().StateOf(i, layer.current);
    const CompiledTransition* chosen = nullptr;
    // Transitions from any state come before the state's own, and within each list the first match
    // wins, so list order is priority.
    for (const CompiledTransition& transition : compiledLayer.anyState) {
      // Without this test, an any-state transition whose conditions stay true would keep
      // restarting its own target.
      if (transition.target == layer.current.state && !transition.canTransitionToSelf) continue;
      if (ConditionsHold(transition) &&
          (!transition.hasExitTime || ExitTimeReached(state, layer.current, transition.exitTime))) {
        chosen = &transition;
        break;
      }
    }
    if (chosen == nullptr) {
      for (const CompiledTransition& transition : state.transitions) {
        if (ConditionsHold(transition) &&
            (!transition.hasExitTime ||
             ExitTimeReached(state, layer.current, transition.exitTime))) {
          chosen = &transition;
          break;
        }
      }
    }
    if (chosen == nullptr) continue;

    // Only the triggers of the chosen transition are used up, and before its callbacks run, so a
    // trigger set again in a callback survives. Triggers tested by transitions that were not taken
    // stay set.
    for (const CompiledCondition& condition : chosen->conditions) {
      if (condition.type == AnimatorParameterType::Trigger) {
        runtime().parameters[static_cast<std::size_t>(condition.parameter)].flag = false;
      }
    }
    const CompiledState& target = compiledLayer.states[static_cast<std::size_t>(chosen->target)];
    const double start = runtime().CycleOffsetOf(target);
    // Without a duration there is nothing to blend, so the old state exits and the new one enters
    // right here.
    if (chosen->duration <= 0.0f) {
      if (!SwitchTo(i, chosen->target, start)) return false;
    } else {
      // Both states now play side by side. The target is entered at once, while the source hears
      // its exit only when the transition ends.
      layer.next = StartState(chosen->target, start);
      layer.inTransition = true;
      layer.transitionElapsed = 0.0;
      layer.transitionDuration = chosen->duration;
      const PlayingState next = layer.next;
      if (!Enter(i, next)) return false;
    }
  }
  return true;
}

// Stores the new state first, so callbacks already see it, then sends exit to the old state, exit
// to an unfinished transition's target, and enter to the new state. If a callback invalidates the
// animator, the remaining calls are dropped.
bool AnimatorEvaluation::SwitchTo(int layerIndex, int state, double time) {
  LayerRuntime& layer = runtime().layers[static_cast<std::size_t>(layerIndex)];
  const bool wasEntered = layer.entered;
  const PlayingState oldCurrent = layer.current;
  const bool hadTarget = layer.inTransition;
  const PlayingState oldTarget = layer.next;

  layer.current = StartState(state, time);
  layer.inTransition = false;
  layer.entered = true;
  const PlayingState entered = layer.current;

  // A layer that was never entered sent no enter call, so it owes no exit either.
  if (wasEntered && oldCurrent.state >= 0 && !Exit(layerIndex, oldCurrent)) return false;
  if (wasEntered && hadTarget && !Exit(layerIndex, oldTarget)) return false;
  return Enter(layerIndex, entered);
}

bool AnimatorEvaluation::Enter(int layer, const PlayingState& playing) {
  return NotifyBehaviours(layer, playing, &StateBehaviour::OnStateEnter);
}

bool AnimatorEvaluation::Exit(int layer, const PlayingState& playing) {
  return NotifyBehaviours(layer, playing, &StateBehaviour::OnStateExit);
}

// All behaviours get the same state info, taken before the first call, even if one of them changes
// the animator.
bool AnimatorEvaluation::NotifyBehaviours(int layer, const PlayingState& playing,
                                          BehaviourHook hook) {
  const AnimatorStateInfo info = runtime().StateInfo(layer, playing);
  const std::size_t count =
      runtime()
          .behaviours[static_cast<std::size_t>(layer)][static_cast<std::size_t>(playing.state)]
          .size();
  for (std::size_t b = 0; b < count; ++b) {
    // Looked up again for each index, so no reference into the runtime is carried over from one
    // callback to the next.
    StateBehaviour& behaviour = *runtime().behaviours[static_cast<std::size_t>(layer)]
                                                     [static_cast<std::size_t>(playing.state)][b];
    try {
      (behaviour.*hook)(animator(), info, layer);
    } catch (...) {
      // An exception is logged and the next behaviour still gets its call.
      Log::Exception(std::current_exception());
    }
    if (!StillValid()) return false;
  }
  return true;
}

// Gathers the events in the stretch from previous to time, puts them in playing order and sends
// them one by one.
bool AnimatorEvaluation::FireEvents(int layer, const PlayingState& playing) {
  const CompiledState& state = _compiled->layers[static_cast<std::size_t>(layer)]
                                   .states[static_cast<std::size_t>(playing.state)];
  if (state.clip == nullptr || state.clip->events.empty()) return true;

  // The stretch of normalized time this advance covered; the starting instant counts only for
  // a state that had not advanced before, so an event is never sent twice for one instant.
  const bool forward = playing.time >= playing.previous;
  const double from = playing.previous;
  const double to = playing.time;
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  // The start is normally left out and the end included. Going from 0.2 to 0.5, an event at 0.5 is
  // sent now and one at 0.2 belonged to the previous advance. Playing backwards mirrors this.
  auto covered = [&](double t) {
    if (forward) return (t > from || (playing.includesPrevious && t == from)) && t <= to;
    return (t < from || (playing.includesPrevious && t == from)) && t >= to;
  };

  std::vector<std::pair<double, std::size_t>> due;
  const std::vector<double>& positions = state.eventPositions;
  if (state.loop) {
    // Each pass through the clip has its own copy of every event.
    for (double cycle = std::floor(low) - 1.0; cycle <= std::floor(high); cycle += 1.0) {
      for (std::size_t e = 0; e < positions.size(); ++e) {
        if (covered(cycle + positions[e])) due.emplace_back(cycle + positions[e], e);
      }
    }
  } else {
    for (std::size_t e = 0; e < positions.size(); ++e) {
      if (covered(positions[e])) due.emplace_back(positions[e], e);
    }
  }
  // Backward play sends later positions first. Events at the same instant keep their order in the
  // clip in both directions.
  std::stable_sort(due.begin(), due.end(), [forward](const auto& a, const auto& b) {
    return forward ? a.first < b.first : a.first > b.first;
  });

  const AnimationClip& clip = *state.clip;  // owned by _compiled, which this evaluation holds
  for (const auto& [when, index] : due) {
    static_cast<void>(when);
    Dispatch(clip.events[index], clip);
    if (!StillValid()) return false;
  }
  return true;
}

// Sends the event to each component of the animator's object whose registered type has a message
// of that name. Validity of the animator is not checked between receivers, so the remaining ones
// still hear an event after one of them disables it.
void AnimatorEvaluation::Dispatch(const ClipEvent& event, const AnimationClip& clip) {
  const TypeRegistry* registry = Animator::typeRegistry();
  SceneObject& object = animator().sceneObject();
  // Copied because a handler may destroy the object before the warning below needs its name.
  const std::string objectName = object.name();
  // Handlers may add or destroy components; the refs tell which ones are still there.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object.components()) receivers.emplace_back(component.get());

  bool received = false;
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (component == nullptr || component->isMarkedForDestroy() || registry == nullptr) continue;
    const TypeInfo* info = registry->Find(std::type_index(typeid(*component)));
    if (info == nullptr || info->FindMessage(event.function) == nullptr) continue;
    // Set before the call, so a handler that throws still counts as a receiver.
    received = true;
    try {
      // The cast gives the address of the most derived object, which matches the type found
      // through typeid.
      info->SendMessage(dynamic_cast<void*>(component), event.function, event.argument);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  // The ref is tested before runtime() is used, since a handler may have destroyed the animator.
  if (!received && _self.get() != nullptr && runtime().WarnOnce("event:" + event.function)) {
    Log::Warning("Animation event '" + event.function + "' of clip '" + clip.name +
                 "' has no receiver on '" + objectName + "'");
  }
}

// All conditions must hold; a transition without conditions passes, leaving only its exit time, if
// it has one, to hold it back.
bool AnimatorEvaluation::ConditionsHold(const CompiledTransition& transition) const {
  for (const CompiledCondition& condition : transition.conditions) {
    const ParameterValue& value =
        runtime().parameters[static_cast<std::size_t>(condition.parameter)];
    const bool isInt = condition.type == AnimatorParameterType::Int;
    const double number =
        isInt ? static_cast<double>(value.integer) : static_cast<double>(value.number);
    // Int thresholds are stored as floats and rounded for the equality tests, so 2.6 is compared
    // as 3.
    const double threshold = isInt ? static_cast<double>(std::lround(condition.threshold))
                                   : static_cast<double>(condition.threshold);
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::If:
        holds = value.flag;
        break;
      case ConditionMode::IfNot:
        holds = !value.flag;
        break;
      case ConditionMode::Greater:
        // Ints are compared with the unrounded threshold: 3 is greater than 2.5, but would not be
        // greater than the rounded 3.
        holds = isInt ? value.integer > condition.threshold : number > threshold;
        break;
      case ConditionMode::Less:
        holds = isInt ? value.integer < condition.threshold : number < threshold;
        break;
      case ConditionMode::Equals:
        holds = number == threshold;
        break;
      case ConditionMode::NotEqual:
        holds = number != threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Once past its exit time, a state that doesn't loop stays ready. A looping one is ready only in
// an evaluation whose stretch contains an exit point, so other conditions must hold in that same
// evaluation.
bool AnimatorEvaluation::ExitTimeReached(const CompiledState& state, const PlayingState& playing,
                                         double exitTime) {
  if (!state.loop) return playing.time >= exitTime;
  // A looping state passes its exit point once per loop: exitTime, exitTime + 1, ...
  const double from = playing.previous;
  const double to = playing.time;
  // A looping state that plays backwards does not reach an exit point.
  if (to < from) return false;
  // First exit point at or after the start of the stretch. With exitTime 0.75 and a stretch from
  // 1.5 to 1.8, the point is 1.75 and is reached. The lower bound of zero keeps an exitTime of 2.5
  // from matching at 0.5 or 1.5.
  double point = exitTime + std::max(0.0, std::ceil(from - exitTime));
  // A point exactly at the start was already counted by the previous advance, unless the state has
  // only just begun.
  if (point == from && !playing.includesPrevious) point += 1.0;
  return point <= to;
}

}  // namespace engine::detail
