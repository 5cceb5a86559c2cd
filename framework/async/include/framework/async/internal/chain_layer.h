#pragma once

#include "engine/core/event/event.h"

namespace Zarn::Core::Asyncs::Internal {

// Counts the running chains of one layer and announces the first start and the last finish.
class ChainLayer {
 public:
  bool paused = false;  // only the cut-scene layer is ever paused
  engine::Event<> OnStart;
  engine::Event<> OnFinish;

  // From 0 to 1 raises OnStart, from 1 to 0 OnFinish; other changes raise nothing.
  void Inc() { Change(+1); }
  void Dec() { Change(-1); }
  int count() const { return _chainsCount; }

 private:
  void Change(int delta) {
    const int before = _chainsCount;
    _chainsCount += delta;
    if (before == 0 && _chainsCount == 1) {
      OnStart.Invoke();
    } else if (before == 1 && _chainsCount == 0) {
      OnFinish.Invoke();
    }
  }

  int _chainsCount = 0;
};

}  // namespace Zarn::Core::Asyncs::Internal
