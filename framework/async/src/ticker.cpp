#include "framework/async/ticker.h"

namespace Zarn::Core::Asyncs {

void Ticker::StartTick() {
  time_ = 0.0f;
  started_ = true;
  complete_ = false;
}

void Ticker::UpdateTick(float dt) {
  if (!enabled || !started_) return;
  time_ += dt;
  if (time_ > timeout) {
    started_ = false;
    complete_ = true;
    onTick.Invoke(*this, tickerEventArgs_);
  }
}

void Ticker::Cancel() {
  started_ = false;
  complete_ = false;
}

}  // namespace Zarn::Core::Asyncs
