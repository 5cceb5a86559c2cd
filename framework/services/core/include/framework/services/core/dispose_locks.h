#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/event/event.h"
#include "framework/services/core/disposable.h"
#include "framework/services/core/dispose_instance.h"

namespace Zarn::Core {

class IDisposeLocks {
 public:
  virtual ~IDisposeLocks() = default;
  virtual std::shared_ptr<IDisposable> Lock() = 0;
};

// Locked while any token handed out by Lock() is undisposed. A token may outlive the locks:
// disposing it then does nothing.
class DisposeLocks : public IDisposeLocks {
 public:
  DisposeLocks();
  DisposeLocks(const DisposeLocks&) = delete;
  DisposeLocks& operator=(const DisposeLocks&) = delete;
  ~DisposeLocks() override = default;

  std::shared_ptr<IDisposable> Lock() override;

  // Forgets every token. A cleared token keeps its handler, but disposing it changes nothing.
  void Clear();

  bool isLocked() const { return _isLocked; }

  engine::Event<> lockChanged;

 private:
  void Remove(const DisposeInstance& instance);
  void UpdateLockState();

  bool _isLocked = false;
  std::unordered_map<const DisposeInstance*, std::shared_ptr<DisposeInstance>> _queries;
  // Tokens reach the locks through this, so a token disposed after the locks are gone is harmless.
  std::shared_ptr<DisposeLocks*> _self;
};

}  // namespace Zarn::Core
