/*
 * Drains SDL's queue and turns it into touches, focus, pause and quit for the engine. A pointer
 * gets a finger id at its press, keeps it until its release, and has its position mapped through
 * the window's picture to the screen. Focus and pause pass through setters that act only on a
 * change, so repeated or overlapping reports reach the engine once. Losing focus or pausing
 * forgets the held pointers, whose later moves and releases are then ignored until a new press.
 * Redraw requests only set a flag, which the presenting side takes.
 */
#include "window_events.h"

#include <algorithm>

#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/application.h"
#include "engine/present/sdl_window.h"

namespace engine {
namespace {

// A mouse event names a whole pixel, so the touch is put at its middle: 80 becomes 80.5.
Vec2 PixelCentre(int x, int y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// Id 0 names no window in SDL, so such an event is taken as meant for this one.
bool ForWindow(std::uint32_t windowId, const SdlWindow& window) {
  return windowId == 0 || windowId == window.id();
}

}  // namespace

void WindowEvents::Pump(const SdlWindow& window) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, window);
}

void WindowEvents::Handle(const SDL_Event& event, const SdlWindow& window) {
  switch (event.type) {
    case SDL_QUIT:
      Close();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      // A window still minimised stays paused; its restore event resumes it.
      if (!_minimized) SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (ForWindow(event.window.windowID, window)) HandleWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      // A touch screen's own fingers come as finger events; SDL's mouse copies of them do not
      // count twice.
      if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT ||
          !ForWindow(button.windowID, window)) {
        break;
      }
      const Vec2 point = PixelCentre(button.x, button.y);
      // One finger stands for the mouse: a second press while it is held starts nothing, and the
      // first release ends it.
      if (event.type == SDL_MOUSEBUTTONDOWN && !_mouseFinger) {
        _mouseFinger = FreeFinger();
        Touch(window, point, *_mouseFinger, TouchPhase::Began);
      } else if (event.type == SDL_MOUSEBUTTONUP && _mouseFinger) {
        Touch(window, point, *_mouseFinger, TouchPhase::Ended);
        _mouseFinger.reset();
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Only a held button is a finger: a mouse hovering is nothing a phone would feel.
      if (_mouseFinger && event.motion.which != SDL_TOUCH_MOUSEID &&
          ForWindow(event.motion.windowID, window)) {
        Touch(window, PixelCentre(event.motion.x, event.motion.y), *_mouseFinger,
              TouchPhase::Moved);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& finger = event.tfinger;
      int width = 0;
      int height = 0;
      window.Size(width, height);
      // Finger positions are fractions of the window.
      const Vec2 point(finger.x * static_cast<float>(width), finger.y * static_cast<float>(height));
      const auto known = std::find_if(_fingers.begin(), _fingers.end(), [&](const auto& entry) {
        return entry.first == finger.fingerId;
      });
      if (event.type == SDL_FINGERDOWN) {
        // A repeated press of a finger already down would otherwise hold two ids, and its release
        // would free only one.
        if (known != _fingers.end()) break;
        const int id = FreeFinger();
        _fingers.emplace_back(finger.fingerId, id);
        Touch(window, point, id, TouchPhase::Began);
      } else if (known != _fingers.end()) {
        // Copied out before the erase below, which leaves `known` invalid.
        const int id = known->second;
        if (event.type == SDL_FINGERUP) {
          _fingers.erase(known);
          Touch(window, point, id, TouchPhase::Ended);
        } else {
          Touch(window, point, id, TouchPhase::Moved);
        }
      }
      break;
    }
    default:
      break;
  }
}

void WindowEvents::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      _minimized = true;
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Maximising a window that was not minimised must not resume the engine, which may be paused
      // for being in the background.
      if (_minimized) {
        _minimized = false;
        SetPaused(false);
      }
      _redraw = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
      // The frame's version does not move when the window is uncovered or resized, so without this
      // flag nothing would be presented.
      _redraw = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Close();
      break;
    default:
      break;
  }
}

void WindowEvents::Touch(const SdlWindow& window, Vec2 windowPoint, int finger, TouchPhase phase) {
  const int width = Screen::width();
  const int height = Screen::height();
  // The point and the picture are both in window coordinates; mixing in the renderer's pixels
  // would shift touches wherever the two differ.
  Input::InjectTouch(finger, phase,
                     WindowToScreen(windowPoint, window.Picture(width, height), width, height));
}

// With the mouse on 0 and a finger on 2, the next pointer gets 1. The search ends because only
// finitely many ids are held.
int WindowEvents::FreeFinger() const {
  for (int id = 0;; ++id) {
    const bool taken = (_mouseFinger && *_mouseFinger == id) ||
                       std::any_of(_fingers.begin(), _fingers.end(),
                                   [id](const auto& f) { return f.second == id; });
    if (!taken) return id;
  }
}

void WindowEvents::SetFocus(bool focused) {
  if (focused == _focused) return;
  _focused = focused;
  // With the pointers forgotten, a release that arrives later finds no entry and does not end the
  // touch a second time.
  if (!focused) ForgetPointers();  // the engine cancels every touch
  _engine.SimulateFocus(focused);
}

void WindowEvents::SetPaused(bool paused) {
  // Pauses are not counted: minimising and then going to the background pauses once, and one
  // resume ends it.
  if (paused == _paused) return;
  _paused = paused;
  if (paused) ForgetPointers();
  _engine.SimulatePause(paused);
}

void WindowEvents::ForgetPointers() {
  _mouseFinger.reset();
  _fingers.clear();
}

void WindowEvents::Close() {
  // SDL can follow the closing of its last window with a quit event; the second call stops here.
  if (_closed) return;
  _closed = true;
  Log::Info("The window was closed");
  // The engine hears of lost focus, then the pause, then the quit; a step already in effect is
  // skipped by its setter.
  SetFocus(false);
  SetPaused(true);
  Application::Quit();
}

}  // namespace engine
