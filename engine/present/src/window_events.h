#pragma once

// Turns the window's events into the engine's: a left mouse button held down and touch-screen
// fingers become touches (each pointer takes the lowest finger id free, as fingers on a phone
// do), focus changes become focus events, minimising and restoring become pause and resume,
// and closing becomes a pause and a request to quit, as a phone's app hears before it goes.

#include <SDL2/SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/input/touch.h"
#include "engine/loop/fwd.h"
#include "engine/math/vec2.h"

namespace engine {

class SdlWindow;

class WindowEvents {
 public:
  explicit WindowEvents(Engine& engine) : _engine(engine) {}

  // Takes what SDL has queued for `window` (events of other windows are left alone).
  void Pump(const SdlWindow& window);
  void Handle(const SDL_Event& event, const SdlWindow& window);

  bool closed() const { return _closed; }
  bool minimized() const { return _minimized; }
  // The window must be drawn again though the frame did not change (exposed, resized).
  bool TakeRedraw() { return std::exchange(_redraw, false); }

 private:
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void Touch(const SdlWindow& window, Vec2 windowPoint, int finger, TouchPhase phase);
  int FreeFinger() const;
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void ForgetPointers();
  void Close();

  Engine& _engine;
  std::optional<int> _mouseFinger;
  std::vector<std::pair<SDL_FingerID, int>> _fingers;  // the screen's fingers and their ids
  bool _focused = true;
  bool _paused = false;
  bool _minimized = false;
  bool _closed = false;
  bool _redraw = false;
};

}  // namespace engine
