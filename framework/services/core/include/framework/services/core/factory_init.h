#pragma once

namespace Zarn::ZCore::Patterns {

// What a pooled or factory-made component implements to receive its argument record when it is
// handed out.
template <class TArgs>
class IFactoryInit {
 public:
  virtual ~IFactoryInit() = default;
  virtual void Init(TArgs args) = 0;
};

}  // namespace Zarn::ZCore::Patterns
