#pragma once

namespace Zarn::Core {

// The result of tasks and completion sources that carry no value. All values are equal,
// so a task of VoidType can be compared and stored like any other result.
struct VoidType {
  static constexpr VoidType empty() noexcept { return VoidType{}; }

  friend constexpr bool operator==(VoidType, VoidType) noexcept { return true; }
};

}  // namespace Zarn::Core
