#pragma once

#include "engine/core/event/event.h"
#include "framework/services/core/disposable.h"

namespace Zarn::Core {

// A token that tells its subscribers once that it was disposed; later disposals do nothing
// because the subscribers are dropped with the first.
class DisposeInstance final : public IDisposable {
 public:
  void Dispose() override;

  engine::Event<DisposeInstance&> disposed;
};

}  // namespace Zarn::Core
