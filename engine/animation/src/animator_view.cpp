/*
 * Reads state names and paths out of an animator's private runtime. The getters for the current
 * and next state share StateAt and turn its null into an empty string, while StateName looks a
 * hash up in the compiled layer, whatever is playing.
 */
#include "engine/animation/animator_view.h"

#include "animator_runtime.h"
#include "engine/animation/animator.h"

namespace engine::testing {

namespace {

const detail::CompiledState* StateAt(const Animator& animator, int layer, bool next,
                                     const detail::AnimatorRuntime& runtime) {
  // These checks come before the indexing below, which has no bounds check of its own.
  if (runtime.compiled == nullptr || layer < 0 || layer >= animator.layerCount()) return nullptr;
  const detail::LayerRuntime& layerRuntime = runtime.layers[static_cast<std::size_t>(layer)];
  // Outside a transition the next slot names no target, so it is not read.
  if (next && !layerRuntime.inTransition) return nullptr;
  const detail::PlayingState& playing = next ? layerRuntime.next : layerRuntime.current;
  // A layer without a default state has -1 here until something plays.
  if (playing.state < 0) return nullptr;
  return &runtime.StateOf(layer, playing);
}

}  // namespace

std::string AnimatorView::CurrentStateName(const Animator& animator, int layer) {
  const detail::CompiledState* state = StateAt(animator, layer, false, *animator._runtime);
  return state != nullptr ? state->name() : std::string();
}

std::string AnimatorView::CurrentStatePath(const Animator& animator, int layer) {
  const detail::CompiledState* state = StateAt(animator, layer, false, *animator._runtime);
  return state != nullptr ? state->fullPath : std::string();
}

std::string AnimatorView::NextStateName(const Animator& animator, int layer) {
  const detail::CompiledState* state = StateAt(animator, layer, true, *animator._runtime);
  return state != nullptr ? state->name() : std::string();
}

std::string AnimatorView::StateName(const Animator& animator, int layer, int stateHash) {
  const detail::AnimatorRuntime& runtime = *animator._runtime;
  if (runtime.compiled == nullptr || layer < 0 || layer >= animator.layerCount()) return {};
  const detail::CompiledLayer& compiled = runtime.compiled->layers[static_cast<std::size_t>(layer)];
  // A negative index means that no state of this layer has the hash.
  const int index = compiled.Find(stateHash);
  return index >= 0 ? compiled.states[static_cast<std::size_t>(index)].name() : std::string();
}

}  // namespace engine::testing
