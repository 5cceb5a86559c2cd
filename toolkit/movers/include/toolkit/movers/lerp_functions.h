#pragma once

// How one value type steps towards a target and when two values count as equal. Each function
// is one shared constant instance; the factory picks the one for a type.

#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/type_name.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace Zarn::Game::Movers::Core::LerpMove {

template <class T>
class ILerpFunction {
 public:
  virtual ~ILerpFunction() = default;
  // From a towards b by t (clamped to 0..1).
  virtual T Lerp(T a, T b, float t) const = 0;
  virtual bool IsEqual(T a, T b, float e) const = 0;
};

template <class T, class TVelocity>
class ILerpVelocityFunction {
 public:
  virtual ~ILerpVelocityFunction() = default;
  // The velocity that carries b to a in the time t.
  virtual TVelocity GetVelocity(T a, T b, float t) const = 0;
};

class LerpFunctionFloat final : public ILerpFunction<float> {
 public:
  static const LerpFunctionFloat instance;
  float Lerp(float a, float b, float t) const override {
    return a + (b - a) * engine::Mathf::Clamp01(t);
  }
  // Strict: |a - b| < e.
  bool IsEqual(float a, float b, float e) const override { return std::fabs(a - b) < e; }
};

class LerpFunctionVector3 final : public ILerpFunction<engine::Vec3> {
 public:
  static const LerpFunctionVector3 instance;
  engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) const override {
    return engine::Vec3::Lerp(a, b, t);
  }
  // Euclidean distance < e.
  bool IsEqual(engine::Vec3 a, engine::Vec3 b, float e) const override {
    return engine::Vec3::Distance(a, b) < e;
  }
};

class LerpFunctionQuaternion final : public ILerpFunction<engine::Quat>,
                                     public ILerpVelocityFunction<engine::Quat, engine::Vec3> {
 public:
  static const LerpFunctionQuaternion instance;
  // Normalised component-wise interpolation along the shorter arc.
  engine::Quat Lerp(engine::Quat a, engine::Quat b, float t) const override;
  // Dot(a, b) > 1 - e, without an absolute value: q and -q are not equal.
  bool IsEqual(engine::Quat a, engine::Quat b, float e) const override;
  // Axis of a * inverse(b) times its angle in degrees, over t.
  engine::Vec3 GetVelocity(engine::Quat a, engine::Quat b, float t) const override;
};

// Asking for a value type the movers do not smooth.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class LerpFunctionFactory {
 public:
  template <class T>
  static const ILerpFunction<T>& GetLerpFunction() {
    return GetExactLerpFunction<T>();
  }

  // The same shared instance by its own (final) type, so code that knows T calls it directly
  // rather than through the interface; throws like GetLerpFunction for other types.
  template <class T>
  static const auto& GetExactLerpFunction() {
    if constexpr (std::is_same_v<T, float>) {
      return LerpFunctionFloat::instance;
    } else if constexpr (std::is_same_v<T, engine::Vec3>) {
      return LerpFunctionVector3::instance;
    } else if constexpr (std::is_same_v<T, engine::Quat>) {
      return LerpFunctionQuaternion::instance;
    } else {
      return Refuse<T>();
    }
  }

  template <class T, class TVelocity>
  static const ILerpVelocityFunction<T, TVelocity>& GetLerpVelocityFunction() {
    if constexpr (std::is_same_v<T, engine::Quat> && std::is_same_v<TVelocity, engine::Vec3>) {
      return LerpFunctionQuaternion::instance;
    } else {
      throw NotSupportedError("type " + engine::TypeNameOf<T>() +
                              " not supported in Lerp velocity module");
    }
  }

 private:
  template <class T>
  [[noreturn]] static const ILerpFunction<T>& Refuse() {
    throw NotSupportedError("type " + engine::TypeNameOf<T>() + " not supported in Lerp module");
  }
};

}  // namespace Zarn::Game::Movers::Core::LerpMove
