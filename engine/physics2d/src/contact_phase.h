#pragma once

// The contact messages as bits, for the tables that say which messages a component type receives.

#include <cstdint>

namespace engine::detail {

enum class ContactPhase { Enter, Stay, Exit };

// One bit per message: trigger enter, stay, exit, then collision enter, stay, exit.
inline std::uint8_t MessageBit(ContactPhase phase, bool trigger) {
  return static_cast<std::uint8_t>(1u << ((trigger ? 0 : 3) + static_cast<int>(phase)));
}

// In a component type's table entry: the component is a Body2D.
inline constexpr std::uint8_t kIsBody = 1u << 6;

}  // namespace engine::detail
