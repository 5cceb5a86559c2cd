#include "engine/loop/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/lifecycle_driver.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/loop/app.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/workers.h"

namespace engine {
namespace {

std::size_t Index(FramePhase phase) { return static_cast<std::size_t>(phase); }

void Nothing() {}
void DrainMainThread() { MainThreadContext::Current().Drain(); }

}  // namespace

std::string_view ToString(FramePhase phase) {
  switch (phase) {
    case FramePhase::BeginFrame:
      return "BeginFrame";
    case FramePhase::PlatformPump:
      return "PlatformPump";
    case FramePhase::AudioClock:
      return "AudioClock";
    case FramePhase::Input:
      return "Input";
    case FramePhase::DrainMainThread:
      return "DrainMainThread";
    case FramePhase::Start:
      return "Start";
    case FramePhase::FixedStep:
      return "FixedStep";
    case FramePhase::EventSystem:
      return "EventSystem";
    case FramePhase::Update:
      return "Update";
    case FramePhase::Routines:
      return "Routines";
    case FramePhase::Tweens:
      return "Tweens";
    case FramePhase::Animation:
      return "Animation";
    case FramePhase::AfterUpdate:
      return "AfterUpdate";
    case FramePhase::Render:
      return "Render";
    case FramePhase::EndOfFrame:
      return "EndOfFrame";
  }
  return "?";
}

Engine::Engine() {
  if (EngineContext::Current() != nullptr) throw std::logic_error("an engine already exists");
  context_ = std::make_unique<EngineContext>();
  context_->owner_ = this;
  context_->MakeCurrent();
}

Engine::~Engine() {
  Shutdown();
  context_.reset();
}

Engine& Engine::Current() {
  EngineContext* context = EngineContext::Current();
  if (context == nullptr || context->owner_ == nullptr) throw std::logic_error("no engine exists");
  return *context->owner_;
}

bool Engine::Exists() { return EngineContext::Current() != nullptr; }

Engine::HandlerId Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler,
                                          int order) {
  const HandlerId id = nextHandlerId_++;
  const StableListTicket ticket = phases_[Index(phase)].Add({order, std::move(handler)});
  handlerPlaces_.emplace(id, HandlerPlace{phase, ticket});
  return id;
}

void Engine::RemovePhaseHandler(HandlerId id) {
  const auto found = handlerPlaces_.find(id);
  if (found == handlerPlaces_.end()) return;
  phases_[Index(found->second.phase)].Remove(found->second.ticket);
  handlerPlaces_.erase(found);
}

void Engine::AddShutdownHandler(std::function<void()> handler) {
  shutdownHandlers_.push_back(std::move(handler));
}

void Engine::BeginPhase(FramePhase phase) { phases_[Index(phase)].BeginPass(); }

void Engine::EndPhase(FramePhase phase) { phases_[Index(phase)].EndPass(); }

void Engine::RunHandlers(FramePhase phase, bool beforeOwnWork) {
  phases_[Index(phase)].ForEach([beforeOwnWork](const Handler& handler) {
    if ((handler.order < 0) != beforeOwnWork) return;
    try {
      handler.run();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  });
}

void Engine::Phase(FramePhase phase, void (*ownWork)()) {
  BeginPhase(phase);
  RunHandlers(phase, true);
  ownWork();
  RunHandlers(phase, false);
  EndPhase(phase);
  LifecycleDriver::ProcessPendingDestroys();
}

void Engine::FixedSteps() {
  BeginPhase(FramePhase::FixedStep);
  while (Clocks::FixedStepDue()) {
    Clocks::BeginFixedStep();
    LifecycleDriver::RunStartPoint();
    RunHandlers(FramePhase::FixedStep, true);
    LifecycleDriver::RunPhysicsStep();
    RunHandlers(FramePhase::FixedStep, false);
    LifecycleDriver::ResumePhysicsStepRoutines();
    Clocks::EndFixedStep();
  }
  EndPhase(FramePhase::FixedStep);
  LifecycleDriver::ProcessPendingDestroys();
}

void Engine::Tick(double dt) {
  if (shutDown_) throw std::logic_error("Tick after Shutdown");
  if (ticking_) throw std::logic_error("Tick inside a frame");
  ticking_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{ticking_};

  LifecycleDriver::FreeUnloadedScenes();
  Clocks::BeginFrame(std::max(dt, 0.0));
  Phase(FramePhase::BeginFrame, &Nothing);
  Phase(FramePhase::PlatformPump, &Nothing);
  Phase(FramePhase::AudioClock, &Nothing);
  Phase(FramePhase::Input, &Nothing);
  Phase(FramePhase::DrainMainThread, &DrainMainThread);
  Phase(FramePhase::Start, &LifecycleDriver::RunStartPoint);
  FixedSteps();
  Phase(FramePhase::EventSystem, &Nothing);
  Phase(FramePhase::Update, &LifecycleDriver::RunUpdate);
  Phase(FramePhase::Routines, &LifecycleDriver::ResumeFrameRoutines);
  Phase(FramePhase::Tweens, &Nothing);
  Phase(FramePhase::Animation, &Nothing);
  Phase(FramePhase::AfterUpdate, &LifecycleDriver::RunAfterUpdate);
  Phase(FramePhase::Render, &Nothing);
  Phase(FramePhase::EndOfFrame, &LifecycleDriver::ResumeEndOfFrameRoutines);
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Tick(App::frameTime());
}

void Engine::RunSeconds(double seconds) {
  // A hair below a whole frame count is that count: 1.0 s at 60 fps is 60 frames, not 61.
  const double frames = std::ceil(seconds * App::targetFrameRate() - 1e-6);
  RunFrames(static_cast<int>(std::max(frames, 0.0)));
}

bool Engine::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Tick(App::frameTime());
  }
  return condition();
}

void Engine::SimulateFocus(bool focused) {
  LifecycleDriver::SendAppFocus(focused);
  focusChanged_.Invoke(focused);
}

void Engine::SimulatePause(bool paused) {
  LifecycleDriver::SendAppPause(paused);
  pauseChanged_.Invoke(paused);
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  World::Reset();  // scenes first: their destroy callbacks may still use assets and routines
  for (auto& handler : shutdownHandlers_) {
    try {
      handler();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  shutdownHandlers_.clear();
  World::Reset();  // whatever the shutdown handlers left, routines included
  LifecycleDriver::DestroyStoredObjects();  // assets made at run time that nobody destroyed
  for (PhaseHandlers& list : phases_) list.Clear();
  handlerPlaces_.clear();
  focusChanged_.Clear();
  pauseChanged_.Clear();
  context_->DestroySlots();  // module state, newest module first
  Workers::Shutdown();
}

}  // namespace engine
