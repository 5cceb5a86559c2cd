#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/program_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_error.h"

namespace engine {

// The engine's JSON utility: writes and overwrites described objects as JSON records.
//
// ToJson writes one compact object of the serialised fields (base fields first, then each type's
// own in declaration order): nested records as objects, vectors and arrays as arrays, enums as
// integers, floats in their shortest round-trip form, strings as UTF-8 (invalid bytes become
// U+FFFD).
//
// FromJsonOverwrite parses the whole text first and only then applies it, so a text that is not
// JSON (JsonError) changes nothing. Empty or blank text changes nothing. Keys may come in any
// order; absent keys keep their values; unknown keys are ignored; arrays replace whole vectors;
// nested objects overwrite nested records field by field. A text field reads null as the empty
// text (texts have no null; the empty text is their "none"). A value of the wrong JSON type
// leaves its field unchanged and logs one warning.
//
// A record is written and read as what it is: when the engine's program-wide registry describes
// the dynamic type of a polymorphic record, and that type derives from the static one through
// described bases, the dynamic type's fields are used. Object references (Ref fields) are no
// part of a record: they are left out, and refs inside lists are written as null.
class JsonUtility {
 public:
  template <Describable T>
  static std::string ToJson(const T& value) {
    const auto [object, type] = Described(const_cast<T&>(value));
    return ToJson(object, *type);
  }

  template <Describable T>
  static T FromJson(std::string_view text) {
    static_assert(std::is_default_constructible_v<T>, "FromJson needs a default constructor");
    T value{};
    FromJsonOverwrite(text, value);
    return value;
  }

  template <Describable T>
  static void FromJsonOverwrite(std::string_view text, T& value) {
    const auto [object, type] = Described(value);
    FromJsonOverwrite(text, object, *type);
  }

  // Untyped forms over a description; `object` points at an object of exactly `type`.
  // A type's before-serialise hook may refresh serialised mirror fields, so ToJson calls it on
  // the object it is given; do not pass an object that is itself defined const.
  static std::string ToJson(const void* object, const TypeInfo& type);
  static void FromJsonOverwrite(std::string_view text, void* object, const TypeInfo& type);

 private:
  // The most derived described view of `value`.
  template <Describable T>
  static std::pair<void*, const TypeInfo*> Described(T& value) {
    const TypeInfo& declared = TypeInfoOf<T>();
    if constexpr (std::is_polymorphic_v<T>) {
      if (const TypeRegistry* registry = ProgramTypes::Find()) {
        const TypeInfo* actual = registry->Find(std::type_index(typeid(value)));
        if (actual != nullptr && actual != &declared && actual->IsA(typeid(T))) {
          return {actual->FromBase(&value, typeid(T)), actual};
        }
      }
    }
    return {&value, &declared};
  }
};

}  // namespace engine
