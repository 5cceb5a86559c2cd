#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier, written as 36 lower-case characters: 8-4-4-4-12 hex digits.
class Guid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr Guid() = default;
  constexpr explicit Guid(const Bytes& bytes) : _bytes(bytes) {}

  static const Guid Empty;

  // A random (version 4) identifier.
  static Guid NewGuid();
  // Accepts the 36-character form in either case; nothing else.
  static std::optional<Guid> TryParse(std::string_view text);
  // As TryParse; throws std::invalid_argument on bad text.
  static Guid Parse(std::string_view text);

  std::string ToString() const;
  const Bytes& bytes() const { return _bytes; }
  bool IsEmpty() const { return *this == Empty; }

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  Bytes _bytes{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
  std::size_t operator()(const engine::Guid& guid) const noexcept {
    std::size_t value = 1469598103934665603ull;  // FNV-1a
    for (const std::uint8_t byte : guid.bytes()) {
      value = (value ^ byte) * 1099511628211ull;
    }
    return value;
  }
};
