/*
 * Turns a field kind into a short readable name through a single switch. The returned views point
 * at string literals, so they stay valid for the whole run.
 */
#include "engine/reflect/field_kind.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int32:
      return "int32";
    case FieldKind::Int64:
      return "int64";
    case FieldKind::Float:
      return "float";
    case FieldKind::Double:
      return "double";
    case FieldKind::String:
      return "string";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::UInt32:
      return "uint32";
    case FieldKind::Vec2:
      return "Vec2";
    case FieldKind::Vec3:
      return "Vec3";
    case FieldKind::Vec4:
      return "Vec4";
    case FieldKind::Quat:
      return "Quat";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Color32:
      return "Color32";
    case FieldKind::Rect:
      return "Rect";
    case FieldKind::Bounds:
      return "Bounds";
    case FieldKind::Struct:
      return "struct";
    case FieldKind::Vector:
      return "vector";
    case FieldKind::Array:
      return "array";
    case FieldKind::ObjectRef:
      return "object reference";
  }
  // Reached only by a value that matches no case, such as an integer cast to FieldKind. A new kind
  // without its own case would also end up here.
  return "unknown";
}

}  // namespace engine
