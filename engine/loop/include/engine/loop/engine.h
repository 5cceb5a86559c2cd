#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/event/event.h"
#include "engine/core/stable_list.h"

namespace engine {

// The phases of one frame, in the order Tick runs them. Pending destroys are processed at every
// boundary between two of them.
enum class FramePhase : std::uint8_t {
  BeginFrame,       // 1  frame count and clocks
  PlatformPump,     // 2  network, worker completions, asset and scene operations
  AudioClock,       // 3  voices advance by unscaled time
  Input,            // 4  injected touches become this frame's touches
  DrainMainThread,  // 5  work posted to the main-thread context before the drain began
  Start,            // 6  pending Start calls
  FixedStep,        // 7  once per fixed step: PhysicsStep callbacks, handlers, step routines
  EventSystem,      // 8  pointer raycasts and dispatch
  Update,           // 9  Update callbacks
  Routines,         // 10 routines waiting on frames, seconds, conditions, operations
  Tweens,           // 11 normal-update tweens
  Animation,        // 12 animators and other animated systems
  AfterUpdate,      // 13 AfterUpdate callbacks, then late tweens
  Render,           // 14 cameras that render into textures
  EndOfFrame,       // 15 end-of-frame routines
};

inline constexpr std::size_t kFramePhaseCount = 15;

std::string_view ToString(FramePhase phase);

// The main loop. One engine exists at a time; modules above the loop join a phase by adding a
// handler instead of editing the loop.
//
// Handlers of a phase run in `order`, then in the order they were added. Those with a negative
// order run before the phase's own work (Start calls, PhysicsStep, Update or AfterUpdate
// callbacks, routine resumption), the others after it. FixedStep handlers run once per fixed
// step, between the PhysicsStep callbacks and the step's routines, with Time in its fixed-step
// view. A handler added while its own phase runs first runs in the next frame; one removed is not
// called again. An exception escaping a handler goes to the unhandled-exception log and the frame
// goes on.
class Engine {
 public:
  using HandlerId = std::uint64_t;

  // Starts from a clean world and clocks.
  Engine();
  // Shuts down if that has not happened yet.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that exists now (std::logic_error when there is none).
  static Engine& Current();
  static bool Exists();

  // This engine's state; modules keep theirs in its slots (see EngineContext).
  EngineContext& context() { return *_context; }

  // One frame of `dt` seconds (negative counts as 0).
  void Tick(double dt);
  // Frames of exactly 1 / App::targetFrameRate seconds.
  void RunFrames(int frames);
  // As many whole frames as it takes to cover `seconds`.
  void RunSeconds(double seconds);
  // Runs frames until `condition` holds, testing it before each frame; true when it held
  // within `maxFrames` frames.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);

  // The application gained or lost focus, or was paused or resumed: OnAppFocus / OnAppPause on
  // every enabled component of an active object that has one, then the engine's event.
  void SimulateFocus(bool focused);
  void SimulatePause(bool paused);
  Event<bool>& focusChanged() { return _focusChanged; }
  Event<bool>& pauseChanged() { return _pauseChanged; }

  HandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0);
  void RemovePhaseHandler(HandlerId id);

  // Run by Shutdown after the scenes are destroyed and before routines and workers go (assets).
  void AddShutdownHandler(std::function<void()> handler);

  // Destroys every scene (with disable and destroy callbacks), runs the shutdown handlers,
  // destroys the routines that are left, drops the phase handlers, destroys the modules' state
  // (newest module first) and joins the workers.
  // Idempotent; Tick is refused afterwards.
  void Shutdown();
  bool isShutDown() const { return _shutDown; }

 private:
  struct Handler {
    int order;
    std::function<void()> run;
  };
  struct ByOrder {
    bool operator()(const Handler& a, const Handler& b) const { return a.order < b.order; }
  };
  using PhaseHandlers = StableList<Handler, ByOrder>;

  // The handlers of one side of a phase (before or after its own work), as one pass of its list.
  void RunHandlers(FramePhase phase, bool beforeOwnWork);
  void Phase(FramePhase phase, void (*ownWork)());
  void FixedSteps();

  std::unique_ptr<EngineContext> _context;
  struct HandlerPlace {
    FramePhase phase;
    StableListTicket ticket;
  };
  void BeginPhase(FramePhase phase);
  void EndPhase(FramePhase phase);

  // A phase's list is walked twice, once for each side of its own work, inside one pass held
  // from the phase's start to its end: handlers added meanwhile join in the next frame.
  std::array<PhaseHandlers, kFramePhaseCount> _phases;
  std::unordered_map<HandlerId, HandlerPlace> _handlerPlaces;
  std::vector<std::function<void()>> _shutdownHandlers;
  Event<bool> _focusChanged;
  Event<bool> _pauseChanged;
  HandlerId _nextHandlerId = 1;
  bool _ticking = false;
  bool _shutDown = false;
};

}  // namespace engine
