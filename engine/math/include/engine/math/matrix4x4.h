#pragma once

#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"

namespace engine {

// A 4x4 float matrix for column vectors (p' = M * p), stored column by column.
// Projections follow the OpenGL convention: the camera looks down -z and the
// clip volume is [-1, 1] on every axis.
// == compares the columns with Vec4's approximate ==.
class Matrix4x4 {
 public:
  // All zero; use identity for a neutral transform.
  constexpr Matrix4x4() = default;

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  static Matrix4x4 FromColumns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3);
  static Matrix4x4 Translate(Vec3 offset);
  static Matrix4x4 Rotate(Quat rotation);
  static Matrix4x4 Scale(Vec3 scale);
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // fieldOfViewDegrees is the vertical field of view; aspect is width / height.
  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);

  constexpr float operator()(int row, int column) const {
    return _elements[static_cast<std::size_t>(column * 4 + row)];
  }
  constexpr float& operator()(int row, int column) {
    return _elements[static_cast<std::size_t>(column * 4 + row)];
  }

  Vec4 GetColumn(int column) const;
  Vec4 GetRow(int row) const;
  void SetColumn(int column, Vec4 value);
  void SetRow(int row, Vec4 value);
  // The translation part (the last column).
  Vec3 GetPosition() const { return GetColumn(3).xyz(); }

  float determinant() const;
  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // Full projective transform of a point, divided by the resulting w.
  Vec3 MultiplyPoint(Vec3 point) const;
  // Affine transform of a point (the last row is assumed to be 0, 0, 0, 1); cheaper.
  Vec3 MultiplyPoint3x4(Vec3 point) const;
  // Directions: rotation and scale only, no translation.
  Vec3 MultiplyVector(Vec3 vector) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vec4 operator*(const Matrix4x4& m, Vec4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

 private:
  constexpr explicit Matrix4x4(const std::array<float, 16>& columnMajor) : _elements(columnMajor) {}

  std::array<float, 16> _elements{};
};

inline constexpr Matrix4x4 Matrix4x4::identity{
    std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
