#pragma once

namespace Zarn::Core {

// Something that releases what it holds when told to. Disposing twice is the implementer's
// business: some types act once, others on every call.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Zarn::Core
