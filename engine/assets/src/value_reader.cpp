/*
 * Turns JSON into C++ objects by following their reflected types, and throws a ContentError that
 * names the file and the path of the bad value. ReadFields matches keys to fields and ReadValue
 * switches on a field's kind; they call each other for nested records and elements. A null target
 * lets the same walk run without storing anything. Object references to assets are resolved
 * through _resolve, or gathered as dependencies when scanning, while references by "$id" are
 * recorded and not resolved here.
 */
#include "value_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeindex>

#include "engine/assets/asset_reference.h"
#include "engine/assets/content_error.h"
#include "engine/core/scene_object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_registry.h"

namespace engine::detail {

namespace {

// type_name() gives "number" for integers and fractions alike, so integers are told apart first.
// For 1.5 the message can then read "expected an integer, found number".
std::string_view JsonKind(const Json& json) {
  if (json.is_number_integer()) return "integer";
  if (json.is_number()) return "number";
  return json.type_name();
}

bool AsInteger(const Json& json, std::int64_t low, std::int64_t high, std::int64_t& out) {
  // Unsigned values go first because is_number_integer is true for them too, and reading
  // 9223372036854775808 as signed would wrap. Here it is compared unsigned and refused. The test
  // for a negative high has to precede the cast, which would turn -1 into a huge limit.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (high < 0 || value > static_cast<std::uint64_t>(high)) return false;
    out = static_cast<std::int64_t>(value);
    return true;
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value < low || value > high) return false;
    out = value;
    return true;
  }
  return false;
}

// The part of `object` (a pointer to `type`) that is `wanted`, walking up described bases.
void* PartOf(void* object, const TypeInfo& type, const TypeInfo& wanted) {
  // A base may lie at another address than the object, so the pointer is moved one base at a time.
  // The caller has checked IsA, so the walk meets wanted before the bases run out.
  const TypeInfo* info = &type;
  while (info != nullptr && info != &wanted) {
    object = object != nullptr ? info->ToBase(object) : nullptr;
    info = info->base();
  }
  return object;
}

}  // namespace

// Builds the paths shown in errors. Child("", "items") gives items, Index with 2 makes it
// items[2], and Child with "x" then gives items[2].x.
std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Throws on every call, so code after a failed check is not reached and may rely on the check.
void ValueReader::Fail(const std::string& path, const std::string& what) const {
  throw ContentError(_document.fileName() + ": " + (path.empty() ? what : path + ": " + what));
}

// The type itself is searched before its bases, so a derived field hides a base field of the same
// name, and a field whose editor() is false is passed over. target moves along with the search and
// ends at the part that declares the field, which is the address FieldInfo::address is given.
const FieldInfo* ValueReader::FindContentField(const TypeInfo& type, std::string_view name,
                                               void*& target) {
  for (const TypeInfo* info = &type; info != nullptr; info = info->base()) {
    if (const FieldInfo* field = info->FindField(name); field != nullptr && field->editor()) {
      return field;
    }
    if (info->base() != nullptr && target != nullptr) target = info->ToBase(target);
  }
  return nullptr;
}

void ValueReader::ReadFields(const Json& object, void* target, const TypeInfo& type,
                             const std::string& path) {
  RequireObject(object, path);
  for (const auto& [key, value] : object.items()) {
    // A fresh copy for each key, because FindContentField moves it and the next search has to
    // start from the whole object.
    void* part = target;
    const FieldInfo* field = FindContentField(type, key, part);
    if (field == nullptr) Fail(path, "unknown field '" + key + "' of " + type.name());
    ReadValue(value, part != nullptr ? field->address(part) : nullptr, *field->type,
              Child(path, key));
  }
  // Runs once the fields present in the JSON are stored. A nested record gets its call before the
  // record around it, and a record with a bad field does not get one.
  if (target != nullptr) type.AfterDeserialize(target);
}

void ValueReader::ReadValue(const Json& json, void* target, const ValueType& type,
                            const std::string& path) {
  switch (type.kind) {
    case FieldKind::Bool: {
      const bool value = ReadBool(json, path);
      if (target != nullptr) *static_cast<bool*>(target) = value;
      return;
    }
    case FieldKind::Int32: {
      const auto value = ReadInteger(json, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), path);
      if (target != nullptr) *static_cast<std::int32_t*>(target) = static_cast<std::int32_t>(value);
      return;
    }
    case FieldKind::Int64: {
      const auto value = ReadInteger(json, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), path);
      if (target != nullptr) *static_cast<std::int64_t*>(target) = value;
      return;
    }
    case FieldKind::Float: {
      const float value = ReadFloat(json, path);
      if (target != nullptr) *static_cast<float*>(target) = value;
      return;
    }
    case FieldKind::Double: {
      if (!json.is_number() || !std::isfinite(json.get<double>())) {
        Fail(path, "expected a number, found " + std::string(JsonKind(json)));
      }
      if (target != nullptr) *static_cast<double*>(target) = json.get<double>();
      return;
    }
    case FieldKind::String: {
      std::string value = ReadString(json, path);
      if (target != nullptr) *static_cast<std::string*>(target) = std::move(value);
      return;
    }
    case FieldKind::Enum: {
      const auto value = ReadInteger(json, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), path);
      // The full 64-bit range is read first, and writeInteger then answers whether the value fits
      // this enum.
      if (target != nullptr && !type.writeInteger(target, value)) {
        Fail(path, std::to_string(value) + " is out of the enum's range");
      }
      return;
    }
    case FieldKind::UInt32: {
      // The limits refuse -1 and 4294967296 before the value is written.
      const auto value = ReadInteger(json, 0, std::numeric_limits<std::uint32_t>::max(), path);
      if (target != nullptr) type.writeInteger(target, value);
      return;
    }
    case FieldKind::Struct: {
      const TypeInfo& record = type.record();
      // An asset reference is a record too, so it has to be caught here; ReadFields would search
      // it for a field called "$asset".
      if (record.IsA(TypeInfoOf<AssetReference>())) {
        ReadAssetReference(json, target, record, path);
      } else {
        ReadFields(json, target, record, path);
      }
      return;
    }
    case FieldKind::Vector: {
      const Json& array = RequireArray(json, path);
      // The vector gets its full size before any element is read. Recorded "$id" references keep
      // pointers to elements, and growing the vector later could move them.
      if (target != nullptr) type.reset(target, array.size());
      const ValueType& element = type.element();
      for (std::size_t i = 0; i < array.size(); ++i) {
        ReadValue(array[i], target != nullptr ? type.at(target, i) : nullptr, element,
                  Index(path, i));
      }
      return;
    }
    case FieldKind::Array: {
      const Json& array = RequireArray(json, path);
      const std::size_t count = type.count(target);
      // A fixed array cannot take its length from the JSON, so three values for four slots are an
      // error and do not leave the last slot as it was.
      if (array.size() != count) {
        Fail(path, "expected " + std::to_string(count) + " elements, found " +
                       std::to_string(array.size()));
      }
      const ValueType& element = type.element();
      for (std::size_t i = 0; i < count; ++i) {
        ReadValue(array[i], target != nullptr ? type.at(target, i) : nullptr, element,
                  Index(path, i));
      }
      return;
    }
    case FieldKind::ObjectRef:
      ReadRef(json, target, type, path);
      return;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat:
    case FieldKind::Color:
    case FieldKind::Color32:
    case FieldKind::Rect:
    case FieldKind::Bounds:
      ReadMath(json, target, type.kind, path);
      return;
  }
  Fail(path, "a field of an unsupported kind");
}

// Accepts null, {"$asset": address}, or {"$id": n} with an optional "component". A null clears the
// field at once; the other forms depend on whether the reader is scanning.
void ValueReader::ReadRef(const Json& json, void* target, const ValueType& type,
                          const std::string& path) {
  if (json.is_null()) {
    if (target != nullptr) type.writeRef(target, nullptr);
    return;
  }
  RequireObject(json, path);
  if (const auto asset = json.find("$asset"); asset != json.end()) {
    if (json.size() != 1) Fail(path, "an asset reference has only \"$asset\"");
    const std::string address = ReadString(*asset, Child(path, "$asset"));
    // A scan only needs the address, so it leaves before _resolve is used. When loading, an
    // address that resolves to nothing is an error and not a null reference.
    if (scanning()) {
      AddDependency(address);
      return;
    }
    Object* loaded = _resolve != nullptr ? (*_resolve)(address) : nullptr;
    if (loaded == nullptr) Fail(path, "No asset at address '" + address + "'");
    if (!AssignRef(target, type, *loaded)) {
      Fail(path, "the asset at '" + address + "' is a " + std::string(loaded->typeName()) +
                     ", not a " + type.refTargetName());
    }
    return;
  }
  const auto id = json.find("$id");
  if (id == json.end()) Fail(path, "expected {\"$asset\": address}, {\"$id\": n} or null");
  if (!_allowLocalRefs) Fail(path, "\"$id\" refers to objects of a scene or template file");
  const std::int64_t number =
      ReadInteger(*id, std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<std::int64_t>::max(), Child(path, "$id"));
  std::string component;
  // All keys are walked, not just "component" looked up, so a misspelt key is reported instead of
  // ignored. The component's type name is checked here, while the path for the message is at hand.
  for (const auto& [key, value] : json.items()) {
    if (key == "$id") continue;
    if (key != "component") Fail(path, "unknown key '" + key + "' in an object reference");
    component = ReadString(value, Child(path, "component"));
    if (_registry.Find(component) == nullptr) {
      Fail(Child(path, "component"), "unknown type '" + component + "'");
    }
  }
  if (scanning()) {
    _referencedIds.emplace_back(number, path);
  } else {
    // The field and its type are kept as raw pointers, so the object being read must stay where it
    // is until these references are settled.
    _localRefs.push_back({target, &type, number, std::move(component), path});
  }
}

void ValueReader::ReadAssetReference(const Json& json, void* target, const TypeInfo& record,
                                     const std::string& path) {
  std::string address;
  if (!json.is_null()) {
    RequireObject(json, path);
    const auto asset = json.find("$asset");
    if (asset == json.end() || json.size() != 1) {
      Fail(path, "expected {\"$asset\": address} or null for an asset reference");
    }
    address = ReadString(*asset, Child(path, "$asset"));
  }
  // The address is stored as it is, without being resolved or added to the dependencies, so a
  // missing asset goes unnoticed at this point. A JSON null stores an empty address.
  if (target == nullptr) return;
  // record may derive from AssetReference, and a cast from void* is valid only at the exact
  // address of that base.
  void* part = PartOf(target, record, TypeInfoOf<AssetReference>());
  static_cast<AssetReference*>(part)->SetAddress(std::move(address));
}

// Tries the object itself and then, for a scene object, its components in order. A field of a
// component type can so name a scene object's address and receive the first component that fits.
// This relies on writeRef returning false for an object of the wrong type.
bool ValueReader::AssignRef(void* field, const ValueType& type, Object& object) const {
  if (type.writeRef(field, &object)) return true;
  auto* sceneObject = dynamic_cast<SceneObject*>(&object);
  if (sceneObject == nullptr) return false;
  for (const auto& component : sceneObject->components()) {
    if (type.writeRef(field, component.get())) return true;
  }
  return false;
}

void ValueReader::AddDependency(const std::string& address) {
  // Repeats are dropped and the order of first use is kept: a, b, a gives a, b.
  if (std::find(_dependencies.begin(), _dependencies.end(), address) == _dependencies.end()) {
    _dependencies.push_back(address);
  }
}

// Works without type information, so it judges by shape and passes over what does not match
// instead of failing. {"$asset": "a"} counts when that is its only key and the value is a string.
// An object with an integer "$id" is recorded, and its values are still searched for further
// references.
void ValueReader::CollectReferences(const Json& json, const std::string& path) {
  if (json.is_object()) {
    const auto asset = json.find("$asset");
    if (asset != json.end() && asset->is_string() && json.size() == 1) {
      AddDependency(asset->get<std::string>());
      return;
    }
    const auto id = json.find("$id");
    if (id != json.end() && id->is_number_integer()) {
      std::int64_t number = 0;
      if (AsInteger(*id, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max(), number)) {
        _referencedIds.emplace_back(number, path);
      }
    }
    for (const auto& [key, value] : json.items()) CollectReferences(value, Child(path, key));
  } else if (json.is_array()) {
    for (std::size_t i = 0; i < json.size(); ++i) CollectReferences(json[i], Index(path, i));
  }
}

std::string ValueReader::ReadString(const Json& json, const std::string& path) const {
  if (!json.is_string()) Fail(path, "expected a string, found " + std::string(JsonKind(json)));
  return json.get<std::string>();
}

bool ValueReader::ReadBool(const Json& json, const std::string& path) const {
  if (!json.is_boolean())
    Fail(path, "expected true or false, found " + std::string(JsonKind(json)));
  return json.get<bool>();
}

std::int64_t ValueReader::ReadInteger(const Json& json, std::int64_t low, std::int64_t high,
                                      const std::string& path) const {
  std::int64_t value = 0;
  // The kind is tested apart from the range because AsInteger returns false for both, and each
  // deserves its own message.
  if (!json.is_number_integer()) {
    Fail(path, "expected an integer, found " + std::string(JsonKind(json)));
  }
  if (!AsInteger(json, low, high, value)) {
    Fail(path, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

float ValueReader::ReadFloat(const Json& json, const std::string& path) const {
  if (!json.is_number()) Fail(path, "expected a number, found " + std::string(JsonKind(json)));
  const double value = json.get<double>();
  // The range is checked while the value is still a double, since casting one like 1e39 to float
  // is undefined. A tiny value such as 1e-50 passes and becomes zero.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
    Fail(path, "the number does not fit a float");
  }
  return static_cast<float>(value);
}

// out needs room for count floats. When an element fails, the ones before it have already been
// written, so callers pass a local array.
void ValueReader::ReadFloats(const Json& json, float* out, std::size_t count,
                             const std::string& path) const {
  const Json& array = RequireArray(json, path);
  if (array.size() != count) {
    Fail(path, "expected " + std::to_string(count) + " numbers, found " +
                   std::to_string(array.size()) + " values");
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = ReadFloat(array[i], Index(path, i));
}

Vec3 ValueReader::ReadVec3(const Json& json, const std::string& path) const {
  float v[3];
  ReadFloats(json, v, 3, path);
  return {v[0], v[1], v[2]};
}

void ValueReader::ReadMath(const Json& json, void* target, FieldKind kind,
                           const std::string& path) const {
  // Components are collected here first, so a bad one partway through leaves the target unchanged.
  float v[4] = {};
  switch (kind) {
    case FieldKind::Vec2:
      ReadFloats(json, v, 2, path);
      if (target != nullptr) *static_cast<Vec2*>(target) = {v[0], v[1]};
      return;
    case FieldKind::Vec3:
      ReadFloats(json, v, 3, path);
      if (target != nullptr) *static_cast<Vec3*>(target) = {v[0], v[1], v[2]};
      return;
    case FieldKind::Vec4:
      ReadFloats(json, v, 4, path);
      if (target != nullptr) *static_cast<Vec4*>(target) = {v[0], v[1], v[2], v[3]};
      return;
    case FieldKind::Quat:
      ReadFloats(json, v, 4, path);
      if (target != nullptr) *static_cast<Quat*>(target) = Quat(v[0], v[1], v[2], v[3]);
      return;
    case FieldKind::Color:
      ReadFloats(json, v, 4, path);
      if (target != nullptr) *static_cast<Color*>(target) = {v[0], v[1], v[2], v[3]};
      return;
    case FieldKind::Rect:
      ReadFloats(json, v, 4, path);
      if (target != nullptr) *static_cast<Rect*>(target) = Rect(v[0], v[1], v[2], v[3]);
      return;
    case FieldKind::Color32: {
      const Json& array = RequireArray(json, path);
      if (array.size() != 4) Fail(path, "expected 4 integers from 0 to 255");
      std::uint8_t bytes[4];
      for (std::size_t i = 0; i < 4; ++i) {
        // The value is known to lie in 0 .. 255, so the cast loses nothing. A 256 in the last
        // place fails with a path such as tint[3].
        bytes[i] = static_cast<std::uint8_t>(ReadInteger(array[i], 0, 255, Index(path, i)));
      }
      if (target != nullptr) {
        *static_cast<Color32*>(target) = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
      }
      return;
    }
    case FieldKind::Bounds: {
      const Json& object = RequireObject(json, path);
      Vec3 parts[2];
      bool seen[2] = {false, false};
      // The two keys may come in either order, and seen notes which were met. An object with just
      // "center" passes this loop and fails the test after it.
      for (const auto& [key, value] : object.items()) {
        const int at = key == "center" ? 0 : key == "extents" ? 1 : -1;
        if (at < 0) Fail(path, "unknown key '" + key + "' of Bounds");
        parts[at] = ReadVec3(value, Child(path, key));
        seen[at] = true;
      }
      if (!seen[0] || !seen[1]) Fail(path, "Bounds needs \"center\" and \"extents\"");
      if (target != nullptr) {
        auto& bounds = *static_cast<Bounds*>(target);
        bounds.center = parts[0];
        bounds.extents = parts[1];
      }
      return;
    }
    default:
      Fail(path, "not a math value");
  }
}

// Returns its own argument so that a check and a binding fit in one expression. The result is
// valid only as long as the JSON passed in.
const Json& ValueReader::RequireObject(const Json& json, const std::string& path) const {
  if (!json.is_object()) Fail(path, "expected an object, found " + std::string(JsonKind(json)));
  return json;
}

const Json& ValueReader::RequireArray(const Json& json, const std::string& path) const {
  if (!json.is_array()) Fail(path, "expected an array, found " + std::string(JsonKind(json)));
  return json;
}

}  // namespace engine::detail
