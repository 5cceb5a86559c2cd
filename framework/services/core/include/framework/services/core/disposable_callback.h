#pragma once

#include <functional>
#include <utility>

#include "framework/services/core/disposable.h"

namespace Zarn::Core {

// Turns a callback into a disposable. The callback runs on every Dispose(): there is no
// once-only guard, so a caller that needs one wraps its own.
class DisposableCallback final : public IDisposable {
 public:
  explicit DisposableCallback(std::function<void()> dispose) : _dispose(std::move(dispose)) {}

  void Dispose() override {
    if (_dispose) {
      _dispose();
    }
  }

 private:
  const std::function<void()> _dispose;
};

}  // namespace Zarn::Core
