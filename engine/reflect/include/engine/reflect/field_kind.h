#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// What a reflected value is, as far as serialisation and the editor care. New kinds (object
// references, asset references, curves) are appended; nothing depends on the numeric values.
enum class FieldKind : std::uint8_t {
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Enum,  // stored through its underlying integer
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Color32,
  Rect,
  Bounds,
  Struct,     // a described record, serialised as a nested object
  Vector,     // std::vector<T>, serialised as an array
  Array,      // fixed-size array, serialised as an array
  ObjectRef,  // Ref<T>: a weak handle on an engine object (content refers to objects and assets)
  UInt32,     // std::uint32_t (bit sets such as layer masks), through the integer access
};

std::string_view FieldKindName(FieldKind kind);

// Per-field flags. A field is serialised by the JSON utility when it carries Serialized, and is
// authored in content when it carries Editor; plain fields carry both.
enum class FieldFlags : std::uint8_t {
  None = 0,
  Serialized = 1 << 0,
  Editor = 1 << 1,
  Default = Serialized | Editor,
};

constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) {
  return static_cast<FieldFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool HasFlag(FieldFlags flags, FieldFlags flag) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) ==
         static_cast<std::uint8_t>(flag);
}

}  // namespace engine
