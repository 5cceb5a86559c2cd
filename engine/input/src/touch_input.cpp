/*
 * Turns touches and keys injected at any moment into one steady picture per frame. Injected
 * changes queue up until BeginFrame, in the Input phase, runs them through Apply and rebuilds the
 * touch list and key sets behind the static Input functions. Dispatch has its own turn in the
 * EventSystem phase. Install has to come first, since it creates the shared InputState in the
 * engine's context and hooks up both phases.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "input_state.h"

namespace engine {
namespace detail {

// Null when no context is current, so a caller that may run outside one has to test the result.
InputState* InputState::Find() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<InputState>() : nullptr;
}

InputState& InputState::Get() { return EngineContext::Required().Get<InputState>(); }

void InputState::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
  // Kept out of the queue, since a NaN would become the finger's position and spoil the delta of
  // the move after it.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
    Log::Warning("Input: touch of finger " + std::to_string(fingerId) +
                 " at a point that is not finite ignored");
    return;
  }
  _pending.push_back({fingerId, phase, position});
}

void InputState::InjectKey(KeyCode key, bool down) {
  // Refused here because BeginFrame indexes the key sets without a range check of its own.
  if (key == KeyCode::None || key >= KeyCode::kCount) return;
  _pendingKeys.push_back({key, down});
}

InputState::Finger* InputState::FindFinger(int id) {
  const auto found =
      std::find_if(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; });
  return found != _fingers.end() ? &*found : nullptr;
}

bool InputState::WasCancelled(int id) {
  return std::find(_cancelled.begin(), _cancelled.end(), id) != _cancelled.end();
}

// Returns false only when the finger already has a change this frame that this one cannot join;
// the caller then keeps it for a later frame. True means done with, which includes changes that
// were dropped.
bool InputState::Apply(const Injected& change, std::vector<Touch>& changes) {
  const auto earlier = std::find_if(changes.begin(), changes.end(),
                                    [&](const Touch& t) { return t.fingerId == change.fingerId; });
  Finger* finger = FindFinger(change.fingerId);
  const bool moves = change.phase == TouchPhase::Moved || change.phase == TouchPhase::Stationary;
  if (earlier != changes.end()) {
    // One change per finger and frame; moves in a row become one.
    if (!(moves && earlier->phase == TouchPhase::Moved)) return false;
    // The delta has to grow before the finger's position is overwritten: from (100, 100), moves to
    // (110, 100) and (120, 105) add (10, 0) and (10, 5), which gives (20, 5).
    earlier->delta += change.position - finger->position;
    earlier->position = change.position;
    finger->position = change.position;
    return true;
  }
  const std::string who = "Input: finger " + std::to_string(change.fingerId);
  if (change.phase == TouchPhase::Began) {
    if (finger != nullptr) {
      Log::Warning(who + " went down while down; ignored");
      return true;
    }
    // A new press ends the silence kept for a cancelled finger with the same id.
    _cancelled.erase(std::remove(_cancelled.begin(), _cancelled.end(), change.fingerId),
                     _cancelled.end());
    // Lifting fingers do not count, so with multi-touch off a press queued after the last finger's
    // lift is accepted in the same frame.
    const bool another = std::any_of(_fingers.begin(), _fingers.end(),
                                     [](const Finger& f) { return !f.ignored && !f.lifting; });
    _fingers.push_back({change.fingerId, change.position, !multiTouch && another, false});
    if (!_fingers.back().ignored) {
      changes.push_back({change.fingerId, change.position, Vec2(), TouchPhase::Began});
    }
    return true;
  }
  if (finger == nullptr) {
    // The platform may go on reporting a cancelled finger, so its changes are dropped without a
    // warning until it lifts.
    if (!WasCancelled(change.fingerId)) Log::Warning(who + " changed while not down; ignored");
    if (!moves) {
      _cancelled.erase(std::remove(_cancelled.begin(), _cancelled.end(), change.fingerId),
                       _cancelled.end());
    }
    return true;
  }
  const Vec2 delta = change.position - finger->position;
  finger->position = change.position;
  // Marked and not erased, so that this frame can still list the finger with its final phase; the
  // next BeginFrame removes it.
  if (!moves) finger->lifting = true;
  // An ignored finger is followed up to its lift but never enters the changes.
  if (finger->ignored) return true;
  changes.push_back(
      {change.fingerId, change.position, delta, moves ? TouchPhase::Moved : change.phase});
  return true;
}

void InputState::BeginFrame() {
  // Fingers that lifted in the last frame are gone.
  _fingers.erase(
      std::remove_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.lifting; }),
      _fingers.end());
  std::vector<Touch> changes;
  std::deque<Injected> later;
  for (const Injected& change : _pending) {
    // Once one change of a finger waits, its later ones wait too, or they would overtake it. A
    // press, a move and a lift queued together therefore take three frames.
    const bool waits = std::any_of(later.begin(), later.end(), [&](const Injected& w) {
      return w.fingerId == change.fingerId;
    });
    if (waits || !Apply(change, changes)) later.push_back(change);
  }
  _pending = std::move(later);

  _frame.clear();
  // Built from the fingers and not from the changes, so that a finger resting on the screen stays
  // listed, as Stationary.
  for (const Finger& finger : _fingers) {
    if (finger.ignored) continue;
    const auto changed = std::find_if(changes.begin(), changes.end(),
                                      [&](const Touch& t) { return t.fingerId == finger.id; });
    _frame.push_back(changed != changes.end()
                         ? *changed
                         : Touch{finger.id, finger.position, Vec2(), TouchPhase::Stationary});
  }

  _down.reset();
  _up.reset();
  // Only a real change of state sets a flag. A repeated press of a held key does nothing, while a
  // press and a release in one frame set both _down and _up and leave the key not held.
  for (const InjectedKey& change : _pendingKeys) {
    const std::size_t key = Index(change.key);
    if (change.down && !_held[key]) {
      _held.set(key);
      _down.set(key);
    } else if (!change.down && _held[key]) {
      _held.reset(key);
      _up.set(key);
    }
  }
  _pendingKeys.clear();
}

}  // namespace detail

void Input::Install(Engine& engine) {
  engine.context().Emplace<detail::InputState>();
  engine.AddPhaseHandler(FramePhase::Input, [] { detail::InputState::Get().BeginFrame(); });
  engine.AddPhaseHandler(FramePhase::EventSystem, [] { detail::InputState::Get().Dispatch(); });
  engine.focusChanged() += Lambda([](bool focused) {
    // Find and not Get, so that a signal arriving when there is no input state does nothing.
    if (auto* state = detail::InputState::Find(); state != nullptr && !focused) {
      state->CancelEverything();
    }
  });
  engine.pauseChanged() += Lambda([](bool paused) {
    if (auto* state = detail::InputState::Find(); state != nullptr && paused) {
      state->CancelEverything();
    }
  });
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPosition) {
  detail::InputState::Get().InjectTouch(fingerId, phase, screenPosition);
}

std::span<const Touch> Input::Touches() { return detail::InputState::Get().touches(); }

// The index is a place in this frame's list, not a finger id: with two touches, 0 and 1 are valid
// and 2 throws.
const Touch& Input::GetTouch(int index) {
  const std::vector<Touch>& touches = detail::InputState::Get().touches();
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
    throw std::out_of_range("touch " + std::to_string(index) + " of " +
                            std::to_string(touches.size()));
  }
  return touches[static_cast<std::size_t>(index)];
}

bool Input::multiTouch() { return detail::InputState::Get().multiTouch; }
// Apply reads the flag when a finger goes down, so fingers that are already down keep the standing
// they had.
void Input::SetMultiTouch(bool enabled) { detail::InputState::Get().multiTouch = enabled; }

void Input::InjectKey(KeyCode key, bool down) { detail::InputState::Get().InjectKey(key, down); }
bool Input::GetKey(KeyCode key) { return detail::InputState::Get().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return detail::InputState::Get().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return detail::InputState::Get().KeyUp(key); }

}  // namespace engine
