#pragma once

namespace Zarn::Fx::Sprites {

// Optional on an item of a vertical scroll: told when the scroll first lists the item and each
// time the item wraps past the finish back to the start.
class IScrollReset {
 public:
  virtual void ScrollInit() = 0;
  virtual void ScrollReset() = 0;

 protected:
  ~IScrollReset() = default;
};

}  // namespace Zarn::Fx::Sprites
