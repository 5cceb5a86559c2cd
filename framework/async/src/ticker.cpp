/*
 * Adds up frame time after StartTick and fires onTick once when the timeout is passed.
 */
#include "framework/async/ticker.h"

namespace Zarn::Core::Asyncs {

void Ticker::StartTick() {
  _time = 0.0f;
  _started = true;
  _complete = false;
}

void Ticker::UpdateTick(float dt) {
  if (!enabled || !_started) return;
  _time += dt;
  // Strictly greater: with a timeout of 1 and steps of 0.5, the third step fires.
  if (_time > timeout) {
    // Settled before the callback, so onTick may call StartTick and stay started.
    _started = false;
    _complete = true;
    onTick.Invoke(*this, _tickerEventArgs);
  }
}

void Ticker::Cancel() {
  _started = false;
  _complete = false;
}

}  // namespace Zarn::Core::Asyncs
