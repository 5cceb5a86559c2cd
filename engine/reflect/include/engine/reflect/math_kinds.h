/*
 * Lets templates ask at compile time whether a type is one of the engine's math values and, if it
 * is, which FieldKind stands for it.
 */
#pragma once

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/reflect/field_kind.h"

namespace engine::detail {

// Maps the engine's math value types to their field kinds.
template <class T>
struct MathKind {
  // There is no kKind here, so code has to test kIsMath before it names kKind.
  static constexpr bool kIsMath = false;
};

// The argument serves as both the type and the enumerator, so FieldKind needs an entry spelled the
// same.
#define ENGINE_REFLECT_MATH_KIND(Type)                  \
  template <>                                           \
  struct MathKind<Type> {                               \
    static constexpr bool kIsMath = true;               \
    static constexpr FieldKind kKind = FieldKind::Type; \
  }

ENGINE_REFLECT_MATH_KIND(Vec2);
ENGINE_REFLECT_MATH_KIND(Vec3);
ENGINE_REFLECT_MATH_KIND(Vec4);
ENGINE_REFLECT_MATH_KIND(Quat);
ENGINE_REFLECT_MATH_KIND(Color);
ENGINE_REFLECT_MATH_KIND(Color32);
ENGINE_REFLECT_MATH_KIND(Rect);
ENGINE_REFLECT_MATH_KIND(Bounds);

#undef ENGINE_REFLECT_MATH_KIND

template <class T>
constexpr bool kIsMathKind = MathKind<T>::kIsMath;

}  // namespace engine::detail
