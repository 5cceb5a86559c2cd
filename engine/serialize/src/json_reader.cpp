/*
 * Overwrites an existing object from JSON text, guided by its reflected type. FromJsonOverwrite
 * parses the whole text first, then ReadRecord walks the described fields and hands each one found
 * to ReadValue, which switches on the kind and recurses for structs, vectors and arrays. Bad text
 * throws before the object is touched, whereas a value of the wrong type only logs a warning and
 * leaves the rest to be read. A path string grows along the way so that a warning can name the
 * exact place.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/serialize/json_utility.h"
#include "engine/serialize/ordered_json.h"
#include "json_number.h"
#include "json_values.h"

namespace engine {

namespace detail {

namespace {

// nlohmann calls every number "number", so integers get their own name: a warning for an int32
// field then tells 4294967296, an integer out of range, from 1.5, a number with a fraction.
std::string_view JsonTypeName(const Json& json) {
  if (json.is_number_integer()) {
    return "integer";
  }
  return json.type_name();
}

std::string FieldPath(const std::string& path, const std::string& field) {
  return path.empty() ? field : path + "." + field;
}

// These are the four characters JSON counts as whitespace. Empty text has no other character
// either, so it is blank too.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Integers arrive as signed or unsigned 64-bit values; either may be outside the field's range.
bool ReadInteger(const Json& json, std::int64_t low, std::int64_t high, std::int64_t& out) {
  // The unsigned test has to come first, because is_number_integer is also true for unsigned
  // values and reading a large one as int64 would wrap it to a negative number. The cast of high
  // needs it to be zero or more, and low is not compared here, which holds as long as callers pass
  // a low of zero or less.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(high)) {
      return false;
    }
    out = static_cast<std::int64_t>(value);
    return true;
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value < low || value > high) {
      return false;
    }
    out = value;
    return true;
  }
  return false;
}

void ReadFields(const Json& json, void* value, const TypeInfo& type, const std::string& path) {
  if (const TypeInfo* base = type.base(); base != nullptr) {
    // The pointer moves to the base part before its fields are read, since their addresses are
    // worked out from the base type.
    ReadFields(json, type.ToBase(value), *base, path);
  }
  for (const FieldInfo& field : type.fields()) {
    if (!field.serialized() || field.kind() == FieldKind::ObjectRef) {
      continue;
    }
    // The loop goes over the fields and looks up their keys, so the order of keys in the text does
    // not matter, unknown keys are ignored and a field without a key keeps its value.
    const auto found = json.find(field.name);
    if (found != json.end()) {
      ReadValue(*found, field.address(value), *field.type, FieldPath(path, field.name));
    }
  }
}

}  // namespace

void WarnWrongType(const std::string& path, std::string_view expected, const Json& json) {
  Log::Warning("JsonUtility: " + path + " keeps its value: the JSON " +
               std::string(JsonTypeName(json)) + " is not a valid " + std::string(expected));
}

void ReadRecord(const Json& json, void* value, const TypeInfo& type, const std::string& path) {
  // The hook runs after the fields, even if some were refused or absent. A nested record comes
  // through here as well, so its hook has run before that of the record around it.
  ReadFields(json, value, type, path);
  type.AfterDeserialize(value);
}

void ReadValue(const Json& json, void* value, const ValueType& type, const std::string& path) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (json.is_boolean()) {
        *static_cast<bool*>(value) = json.get<bool>();
      } else {
        WarnWrongType(path, "bool", json);
      }
      return;
    case FieldKind::Int32: {
      std::int64_t integer = 0;
      // The range is checked on the 64-bit value before narrowing: 4294967296 would otherwise be
      // cut to 0 and stored without a word.
      if (ReadInteger(json, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), integer)) {
        *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(integer);
      } else {
        WarnWrongType(path, "int32", json);
      }
      return;
    }
    case FieldKind::Int64: {
      std::int64_t integer = 0;
      if (ReadInteger(json, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max(), integer)) {
        *static_cast<std::int64_t*>(value) = integer;
      } else {
        WarnWrongType(path, "int64", json);
      }
      return;
    }
    case FieldKind::Float: {
      // An empty optional stands for both failures, a value that is no number and a number outside
      // the float range, so one warning covers them.
      const auto converted =
          json.is_number() ? DoubleToFloat(json.get<double>()) : std::optional<float>();
      if (converted) {
        *static_cast<float*>(value) = *converted;
      } else {
        WarnWrongType(path, "float", json);
      }
      return;
    }
    case FieldKind::Double:
      if (json.is_number()) {
        *static_cast<double*>(value) = json.get<double>();
      } else {
        WarnWrongType(path, "double", json);
      }
      return;
    case FieldKind::String:
      if (json.is_string()) {
        *static_cast<std::string*>(value) = json.get<std::string>();
      } else if (json.is_null()) {
        // A text has no null here: a record that wrote none as null reads as the empty text.
        static_cast<std::string*>(value)->clear();
      } else {
        WarnWrongType(path, "string", json);
      }
      return;
    case FieldKind::Enum: {
      std::int64_t integer = 0;
      // The full int64 range is let through here, and writeInteger has the last word: when it
      // returns false, the value is reported as the wrong type.
      if (!ReadInteger(json, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), integer) ||
          !type.writeInteger(value, integer)) {
        WarnWrongType(path, "enum", json);
      }
      return;
    }
    case FieldKind::UInt32: {
      std::int64_t integer = 0;
      // The range of uint32 fits inside int64, so 4294967295 passes unchanged while -1 and
      // 4294967296 are refused before writeInteger is called.
      if (!ReadInteger(json, 0, std::numeric_limits<std::uint32_t>::max(), integer) ||
          !type.writeInteger(value, integer)) {
        WarnWrongType(path, "uint32", json);
      }
      return;
    }
    case FieldKind::Struct:
      if (json.is_object()) {
        // The struct is overwritten field by field in place, so fields the JSON object leaves out
        // keep what they held.
        ReadRecord(json, value, type.record(), path);
      } else {
        WarnWrongType(path, "object", json);
      }
      return;
    case FieldKind::Vector: {
      if (!json.is_array()) {
        WarnWrongType(path, "array", json);
        return;
      }
      // The array replaces the whole vector; each element starts from its default.
      type.reset(value, json.size());
      const ValueType& element = type.element();
      // A refused element still takes up its slot: [1,"x",3] read into a list of integers gives
      // three elements, the second at its default, with a warning for path[1].
      for (std::size_t i = 0; i < json.size(); ++i) {
        ReadValue(json[i], type.at(value, i), element, path + "[" + std::to_string(i) + "]");
      }
      return;
    }
    case FieldKind::Array: {
      // A fixed array cannot change length, so an array of another length is the wrong shape.
      if (!json.is_array() || json.size() != type.count(value)) {
        WarnWrongType(path, "array of " + std::to_string(type.count(value)), json);
        return;
      }
      const ValueType& element = type.element();
      // Unlike a vector, the array is not reset, so a refused element keeps the value it had
      // before.
      for (std::size_t i = 0; i < json.size(); ++i) {
        ReadValue(json[i], type.at(value, i), element, path + "[" + std::to_string(i) + "]");
      }
      return;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat:
    case FieldKind::Color:
    case FieldKind::Color32:
    case FieldKind::Rect:
    case FieldKind::Bounds:
      ReadMath(json, value, type.kind, path);
      return;
    case FieldKind::ObjectRef:
      return;  // refs in a list keep their value; a record's ref fields are never read
  }
}

}  // namespace detail

void JsonUtility::FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type) {
  if (detail::IsBlank(text)) {
    return;
  }
  detail::Json parsed;
  // The parse_error handler must stand before the one for its base class. Both replace nlohmann's
  // message, which can quote the text, with one that gives at most a byte position.
  try {
    parsed = ParseOrderedJson(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw JsonError("JSON parse error at byte " + std::to_string(error.byte));
  } catch (const nlohmann::json::exception&) {
    throw JsonError("JSON parse error");
  }
  if (!parsed.is_object()) {
    throw JsonError("JSON text is not an object");
  }
  // The type's name starts the path, so a warning reads like "Test.Record.coins"; a type without a
  // name starts it with "record".
  detail::ReadRecord(parsed, object, type, type.name().empty() ? "record" : type.name());
}

}  // namespace engine
