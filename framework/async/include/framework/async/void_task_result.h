#pragma once

namespace Zarn::Core::Asyncs {

// The result of awaiters that carry no value.
struct VoidTaskResult {
  static const VoidTaskResult Empty;

  friend constexpr bool operator==(VoidTaskResult, VoidTaskResult) noexcept { return true; }
};

inline constexpr VoidTaskResult VoidTaskResult::Empty{};

}  // namespace Zarn::Core::Asyncs
