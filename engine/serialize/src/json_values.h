#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

namespace engine::detail {

using Json = nlohmann::ordered_json;

// Writing: a described record (hooks included), any reflected value, a math value.
Json WriteRecord(const void* value, const TypeInfo& type);
Json WriteValue(const void* value, const ValueType& type);
Json WriteMath(const void* value, FieldKind kind);

// Overwriting from an already parsed value. `path` names the value in warnings ("a.b[2].x").
// A value of the wrong JSON type is left unchanged and one warning is logged for it.
void ReadRecord(const Json& json, void* value, const TypeInfo& type, const std::string& path);
void ReadValue(const Json& json, void* value, const ValueType& type, const std::string& path);
void ReadMath(const Json& json, void* value, FieldKind kind, const std::string& path);

// Logs the single warning for a value of the wrong JSON type. Only the path, the expected kind
// and the JSON type are named, never the value: records hold user data.
void WarnWrongType(const std::string& path, std::string_view expected, const Json& json);

}  // namespace engine::detail
