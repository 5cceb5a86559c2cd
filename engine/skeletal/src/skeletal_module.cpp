/*
 * Keeps a list of live playbacks in the engine context and updates each of them in the Animation
 * phase of a frame. Install creates the list and hooks up the phase handler, so it has to run
 * before a playback joins. Join and Leave identify a playback by its ticket.
 */
#include "engine/skeletal/skeletal_module.h"

#include <exception>

#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/skeletal/skeletal_animator.h"
#include "engine/skeletal/skeletal_playback.h"

namespace engine {

namespace {

struct SkeletalSystemState {
  // Plain pointers that own nothing: a playback has to leave before it is destroyed.
  StableList<SkeletalPlayback*> live;
};

SkeletalSystemState* Find() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<SkeletalSystemState>() : nullptr;
}

void AnimationPhase() {
  SkeletalSystemState& state = EngineContext::Required().Get<SkeletalSystemState>();
  const auto dt = static_cast<float>(Time::deltaTime());
  state.live.ForEach([dt](SkeletalPlayback* playback) {
    if (playback->skipsUpdates()) return;
    // Caught per playback, so one that throws does not cost the others their update.
    try {
      playback->Update(dt);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  });
}

}  // namespace

void SkeletalModule::Install(Engine& engine) {
  engine.context().Emplace<SkeletalSystemState>();
  engine.AddPhaseHandler(FramePhase::Animation, &AnimationPhase);
}

void SkeletalModule::Join(SkeletalPlayback& playback, StableListTicket& ticket) {
  SkeletalSystemState& state = EngineContext::Required().Get<SkeletalSystemState>();
  // Joining again with a ticket still in the list changes nothing, so a playback is not updated
  // twice a frame.
  if (!state.live.Contains(ticket)) ticket = state.live.Add(&playback);
}

void SkeletalModule::Leave(StableListTicket& ticket) {
  if (SkeletalSystemState* state = Find()) state->live.Remove(ticket);
  ticket = {};
}

void RegisterEngineSkeletalTypes(TypeRegistry& registry) { registry.Register<SkeletalAnimator>(); }

}  // namespace engine
