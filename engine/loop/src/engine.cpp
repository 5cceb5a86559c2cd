/*
 * Drives the frame and the engine's lifetime. Tick advances the clocks, then takes the phases in
 * turn through Phase, or through FixedSteps for the fixed step; both hold one pass over the
 * phase's handler list while handlers and own work run, and end with the pending destroys. A
 * handler's id leads through a map to its phase and list ticket, which is how removal finds it.
 * The constructor makes its context current, so that Current and the application settings can look
 * it up, and Shutdown takes everything apart in a fixed order, scenes before module state.
 */
#include "engine/loop/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app_settings.h"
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

// Stands in as the own work of phases that consist of handlers alone, so Phase can call its
// pointer without a test.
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
  // Reached only by a value cast from outside the enumerators.
  return "?";
}

Engine::Engine() {
  // Tested before anything is made, so a refused second engine leaves the first one's context
  // current. No destructor runs for an object whose constructor threw.
  if (EngineContext::Current() != nullptr) throw std::logic_error("an engine already exists");
  _context = std::make_unique<EngineContext>();
  _context->_owner = this;
  _context->MakeCurrent();
  _context->Emplace<detail::AppSettings>();
}

Engine::~Engine() {
  // Must come before the context is released: Shutdown still uses it to destroy the module slots.
  Shutdown();
  _context.reset();
}

Engine& Engine::Current() {
  EngineContext* context = EngineContext::Current();
  // A context whose owner is not set counts as no engine.
  if (context == nullptr || context->_owner == nullptr) throw std::logic_error("no engine exists");
  return *context->_owner;
}

bool Engine::Exists() { return EngineContext::Current() != nullptr; }

Engine::HandlerId Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler,
                                          int order) {
  // Ids count up from 1 and are not reused, so removing the same id twice finds nothing the second
  // time and cannot hit a later handler.
  const HandlerId id = _nextHandlerId++;
  const StableListTicket ticket = _phases[Index(phase)].Add({order, std::move(handler)});
  _handlerPlaces.emplace(id, HandlerPlace{phase, ticket});
  return id;
}

void Engine::RemovePhaseHandler(HandlerId id) {
  const auto found = _handlerPlaces.find(id);
  if (found == _handlerPlaces.end()) return;
  _phases[Index(found->second.phase)].Remove(found->second.ticket);
  _handlerPlaces.erase(found);
}

void Engine::AddShutdownHandler(std::function<void()> handler) {
  _shutdownHandlers.push_back(std::move(handler));
}

void Engine::BeginPhase(FramePhase phase) { _phases[Index(phase)].BeginPass(); }

void Engine::EndPhase(FramePhase phase) { _phases[Index(phase)].EndPass(); }

void Engine::RunHandlers(FramePhase phase, bool beforeOwnWork) {
  _phases[Index(phase)].ForEach([beforeOwnWork](const Handler& handler) {
    // Both calls walk the whole list and this test splits it: order -1 runs in the first call,
    // order 0 and above in the second.
    if ((handler.order < 0) != beforeOwnWork) return;
    // Caught around each handler, so the rest of the list still runs and the caller reaches
    // EndPhase.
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

// One pass spans all steps of the frame, so a handler added during the first step waits for the
// next frame, not for the next step.
void Engine::FixedSteps() {
  BeginPhase(FramePhase::FixedStep);
  const int maxSteps = Clocks::MaxFixedStepsPerFrame();
  for (int steps = 0; Clocks::FixedStepDue(); ++steps) {
    // The limit is tested only while another step is due. With 20 steps due and a limit of 17, 17
    // run and the remaining lag is dropped instead of burdening later frames.
    if (steps == maxSteps) {
      Clocks::DropFixedLag();
      break;
    }
    Clocks::BeginFixedStep();
    // Repeated in each step, so Start calls left pending by the previous step run before this
    // step's physics callbacks.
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
  if (_shutDown) throw std::logic_error("Tick after Shutdown");
  // Refused before the flag is set and the guard exists, so a nested call cannot clear the flag of
  // the frame around it.
  if (_ticking) throw std::logic_error("Tick inside a frame");
  _ticking = true;
  // Clears the flag on every way out, so an exception that leaves a phase does not make later
  // Ticks look nested.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_ticking};

  LifecycleDriver::FreeUnloadedScenes();
  // The clocks move before the first phase, so its handlers already see the new frame's count and
  // times.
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
  // The frame time is asked for anew each round, so a rate changed by a callback counts from the
  // next frame.
  for (int i = 0; i < frames; ++i) Tick(App::frameTime());
}

// The frame count is settled from the rate at the call. At 60 fps, 0.51 s is 30.6 frames and runs
// 31; a negative time runs none.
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
  // Sees the effect of the last frame, which the loop has not tested; with maxFrames 0 it is the
  // only test.
  return condition();
}

void Engine::SimulateFocus(bool focused) {
  LifecycleDriver::SendAppFocus(focused);
  _focusChanged.Invoke(focused);
}

void Engine::SimulatePause(bool paused) {
  LifecycleDriver::SendAppPause(paused);
  _pauseChanged.Invoke(paused);
}

void Engine::Shutdown() {
  if (_shutDown) return;
  // Set before the teardown, so a callback that calls Shutdown again returns at once and one that
  // calls Tick is refused.
  _shutDown = true;
  World::Reset();  // scenes first: their destroy callbacks may still use assets and routines
  for (auto& handler : _shutdownHandlers) {
    try {
      handler();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  _shutdownHandlers.clear();
  World::Reset();  // whatever the shutdown handlers left, routines included
  LifecycleDriver::DestroyStoredObjects();  // assets made at run time that nobody destroyed
  // Handlers and event listeners may refer to module state, so they are dropped before the slots
  // are destroyed.
  for (PhaseHandlers& list : _phases) list.Clear();
  _handlerPlaces.clear();
  _focusChanged.Clear();
  _pauseChanged.Clear();
  _context->DestroySlots();  // module state, newest module first
  Workers::Shutdown();
}

}  // namespace engine
