/*
 * Turns a reflected object into compact JSON text. ToJson builds a whole document and then dumps
 * it: WriteRecord runs the hook and collects the fields, base type first, and WriteValue converts
 * each one by its kind, calling WriteRecord again for nested structs and itself for list elements.
 * Keys come out in the order they are inserted, so the order of the fields in a type's description
 * decides the text.
 */
#include <nlohmann/json.hpp>

#include "engine/serialize/json_utility.h"
#include "json_number.h"
#include "json_values.h"

namespace engine {

namespace detail {

namespace {

using Json = nlohmann::ordered_json;

void WriteFields(Json& object, const void* value, const TypeInfo& type) {
  // Base fields first: the pointer is moved to the base before its fields are read.
  if (const TypeInfo* base = type.base(); base != nullptr) {
    WriteFields(object, type.ToBase(value), *base);
  }
  for (const FieldInfo& field : type.fields()) {
    // Object references name live engine objects, which are no part of a stored record.
    if (field.serialized() && field.kind() != FieldKind::ObjectRef) {
      // If a derived type describes a name its base already used, the key keeps the base's
      // position and takes the derived value.
      object[field.name] = WriteValue(field.addressIn(value), *field.type);
    }
  }
}

}  // namespace

Json WriteRecord(const void* value, const TypeInfo& type) {
  // The hook has to run before any field is read, since it may refresh the very fields to be
  // written. It gets a mutable pointer despite the const parameter, so writing can change the
  // object, which must not be one defined const if its hook modifies it.
  type.BeforeSerialize(const_cast<void*>(value));
  Json object = Json::object();
  WriteFields(object, value, type);
  return object;
}

Json WriteValue(const void* value, const ValueType& type) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(value);
    case FieldKind::Int32:
      return *static_cast<const std::int32_t*>(value);
    case FieldKind::Int64:
      return *static_cast<const std::int64_t*>(value);
    case FieldKind::Float:
      // A float that is not finite reaches the dump unchanged and appears there as null, which the
      // reader refuses for a float field.
      return FloatAsShortestDouble(*static_cast<const float*>(value));
    case FieldKind::Double:
      return *static_cast<const double*>(value);
    case FieldKind::String:
      return *static_cast<const std::string*>(value);
    case FieldKind::Enum:
    case FieldKind::UInt32:
      return type.readInteger(value);
    case FieldKind::Struct:
      return WriteRecord(value, type.record());
    case FieldKind::Vector:
    case FieldKind::Array: {
      Json array = Json::array();
      const ValueType& element = type.element();
      const std::size_t count = type.count(value);
      for (std::size_t i = 0; i < count; ++i) {
        array.push_back(WriteValue(type.atConst(value, i), element));
      }
      return array;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat:
    case FieldKind::Color:
    case FieldKind::Color32:
    case FieldKind::Rect:
    case FieldKind::Bounds:
      return WriteMath(value, type.kind);
    case FieldKind::ObjectRef:
      return nullptr;  // only inside lists: a record field of this kind is left out
  }
  return nullptr;
}

}  // namespace detail

// An indent of -1 puts everything on one line, and false leaves non-ASCII text as UTF-8 instead of
// escaping it. The replace handler matters for strings with invalid UTF-8: by default dump would
// throw on them.
std::string JsonUtility::ToJson(const void* object, const TypeInfo& type) {
  return detail::WriteRecord(object, type)
      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
