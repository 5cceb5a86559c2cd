/*
 * Writes math values as JSON objects with one member per component and reads them back in place. A
 * constexpr table for each type pairs a key with a pointer to the data member it fills, and both
 * directions walk the same table, so they cannot disagree on names. WriteMath and ReadMath pick
 * the table from the field kind; a bounds value has no table of its own and nests two Vec3
 * objects. Reading changes just the components it finds and accepts.
 */
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "json_number.h"
#include "json_values.h"

namespace engine::detail {

namespace {

// A math value is an object of named components, like a small record.
template <class T, class Component, std::size_t N>
using Components = std::array<std::pair<std::string_view, Component T::*>, N>;

// The order of the entries is the order of the keys in the written text, as Json keeps insertion
// order. After a key is renamed here, text stored under the old key no longer matches and the
// component keeps its value on reading.
constexpr Components<Vec2, float, 2> kVec2{{{"x", &Vec2::x}, {"y", &Vec2::y}}};
constexpr Components<Vec3, float, 3> kVec3{{{"x", &Vec3::x}, {"y", &Vec3::y}, {"z", &Vec3::z}}};
constexpr Components<Vec4, float, 4> kVec4{
    {{"x", &Vec4::x}, {"y", &Vec4::y}, {"z", &Vec4::z}, {"w", &Vec4::w}}};
constexpr Components<Quat, float, 4> kQuat{
    {{"x", &Quat::x}, {"y", &Quat::y}, {"z", &Quat::z}, {"w", &Quat::w}}};
constexpr Components<Color, float, 4> kColor{
    {{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}}};
constexpr Components<Color32, std::uint8_t, 4> kColor32{
    {{"r", &Color32::r}, {"g", &Color32::g}, {"b", &Color32::b}, {"a", &Color32::a}}};
constexpr Components<Rect, float, 4> kRect{
    {{"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}}};

Json WriteComponent(float value) { return FloatAsShortestDouble(value); }
Json WriteComponent(std::uint8_t value) { return value; }

void ReadComponent(const Json& json, float& value, const std::string& path) {
  if (!json.is_number()) {
    WarnWrongType(path, "float", json);
    return;
  }
  // The conversion does the range check: 1e300 is a number but has no finite float, so it is
  // reported like a wrong type and the component stays as it was.
  if (const auto converted = DoubleToFloat(json.get<double>())) {
    value = *converted;
  } else {
    WarnWrongType(path, "float", json);
  }
}

void ReadComponent(const Json& json, std::uint8_t& value, const std::string& path) {
  // The integer test refuses 1.5 instead of cutting it to 1. An unsigned number above the int64
  // range, such as 18446744073709551615, becomes -1 in the conversion and fails the lower bound.
  if (json.is_number_integer() && json.get<std::int64_t>() >= 0 &&
      json.get<std::int64_t>() <= 255) {
    value = static_cast<std::uint8_t>(json.get<std::int64_t>());
  } else {
    WarnWrongType(path, "byte", json);
  }
}

template <class T, class Component, std::size_t N>
Json WriteComponents(const void* value, const Components<T, Component, N>& components) {
  // The cast is unchecked: the pointer must lead to a T, which rests on the kind given to
  // WriteMath.
  const T& typed = *static_cast<const T*>(value);
  Json object = Json::object();
  for (const auto& [name, member] : components) {
    object[std::string(name)] = WriteComponent(typed.*member);
  }
  return object;
}

template <class T, class Component, std::size_t N>
void ReadComponents(const Json& json, void* value, const Components<T, Component, N>& components,
                    std::string_view expected, const std::string& path) {
  if (!json.is_object()) {
    WarnWrongType(path, expected, json);
    return;
  }
  T& typed = *static_cast<T*>(value);
  // Components are read one by one, so a value can be taken in part: {"r":256,"g":7} warns about
  // r, sets g and leaves b and a alone. A missing component gives no warning.
  for (const auto& [name, member] : components) {
    const auto found = json.find(name);
    if (found != json.end()) {
      ReadComponent(*found, typed.*member, path + "." + std::string(name));
    }
  }
}

}  // namespace

Json WriteMath(const void* value, FieldKind kind) {
  switch (kind) {
    case FieldKind::Vec2:
      return WriteComponents(value, kVec2);
    case FieldKind::Vec3:
      return WriteComponents(value, kVec3);
    case FieldKind::Vec4:
      return WriteComponents(value, kVec4);
    case FieldKind::Quat:
      return WriteComponents(value, kQuat);
    case FieldKind::Color:
      return WriteComponents(value, kColor);
    case FieldKind::Color32:
      return WriteComponents(value, kColor32);
    case FieldKind::Rect:
      return WriteComponents(value, kRect);
    case FieldKind::Bounds: {
      const Bounds& bounds = *static_cast<const Bounds*>(value);
      Json object = Json::object();
      object["center"] = WriteComponents(&bounds.center, kVec3);
      object["extents"] = WriteComponents(&bounds.extents, kVec3);
      return object;
    }
    // A kind that is not a math value is written as null, while ReadMath ignores it without a
    // warning.
    default:
      return nullptr;
  }
}

void ReadMath(const Json& json, void* value, FieldKind kind, const std::string& path) {
  switch (kind) {
    case FieldKind::Vec2:
      ReadComponents(json, value, kVec2, "Vec2", path);
      return;
    case FieldKind::Vec3:
      ReadComponents(json, value, kVec3, "Vec3", path);
      return;
    case FieldKind::Vec4:
      ReadComponents(json, value, kVec4, "Vec4", path);
      return;
    case FieldKind::Quat:
      ReadComponents(json, value, kQuat, "Quat", path);
      return;
    case FieldKind::Color:
      ReadComponents(json, value, kColor, "Color", path);
      return;
    case FieldKind::Color32:
      ReadComponents(json, value, kColor32, "Color32", path);
      return;
    case FieldKind::Rect:
      ReadComponents(json, value, kRect, "Rect", path);
      return;
    // Both halves are optional and report under their own paths, so a bad number in the center is
    // logged with ".center.x" and the extents are still read.
    case FieldKind::Bounds: {
      if (!json.is_object()) {
        WarnWrongType(path, "Bounds", json);
        return;
      }
      Bounds& bounds = *static_cast<Bounds*>(value);
      if (const auto center = json.find("center"); center != json.end()) {
        ReadComponents(*center, &bounds.center, kVec3, "Vec3", path + ".center");
      }
      if (const auto extents = json.find("extents"); extents != json.end()) {
        ReadComponents(*extents, &bounds.extents, kVec3, "Vec3", path + ".extents");
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace engine::detail
