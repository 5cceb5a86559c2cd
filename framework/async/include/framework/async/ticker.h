#pragma once

// A stand-alone countdown, advanced by whoever owns it: once started, it raises onTick a single
// time when more than `timeout` seconds have been added.

#include "engine/core/event/event.h"

namespace Zarn::Core::Asyncs {

class TickerEventArgs {};

class Ticker {
 public:
  void StartTick();
  void UpdateTick(float dt);
  void Cancel();

  bool started() const { return _started; }
  bool complete() const { return _complete; }

  float timeout = 1.0f;
  bool enabled = true;
  engine::Event<Ticker&, const TickerEventArgs&> onTick;

 private:
  float _time = -1.0f;
  bool _started = false;
  bool _complete = false;
  TickerEventArgs _tickerEventArgs;
};

}  // namespace Zarn::Core::Asyncs
