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

  bool started() const { return started_; }
  bool complete() const { return complete_; }

  float timeout = 1.0f;
  bool enabled = true;
  engine::Event<Ticker&, const TickerEventArgs&> onTick;

 private:
  float time_ = -1.0f;
  bool started_ = false;
  bool complete_ = false;
  TickerEventArgs tickerEventArgs_;
};

}  // namespace Zarn::Core::Asyncs
