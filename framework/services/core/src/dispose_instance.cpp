/*
 * Disposal notifies subscribers, then drops them, so a repeat notifies nobody.
 */
#include "framework/services/core/dispose_instance.h"

namespace Zarn::Core {

void DisposeInstance::Dispose() {
  if (disposed.HasSubscribers()) {
    disposed.Invoke(*this);
  }
  disposed.Clear();
}

}  // namespace Zarn::Core
