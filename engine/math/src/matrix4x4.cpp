/*
 * Builds, reads, multiplies and inverts 4x4 float matrices that act on column vectors, so in a * b
 * the transform b applies first and a translation sits in column 3. Most builders start from a
 * default matrix, which is all zeros, and write only the elements that can differ from zero. Row
 * and column access goes through a range check that throws, while the element operator is used
 * directly elsewhere. The determinant and the inverse share one set of 2x2 minors computed in
 * double.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Callers run this before touching an element, so a bad index leaves the matrix unchanged.
void CheckIndex(int index, const char* what) {
  if (index < 0 || index > 3)
    throw std::out_of_range(std::string("Matrix4x4 ") + what + " index must be 0 to 3");
}

}  // namespace

Matrix4x4 Matrix4x4::FromColumns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) {
  Matrix4x4 m;
  m.SetColumn(0, c0);
  m.SetColumn(1, c1);
  m.SetColumn(2, c2);
  m.SetColumn(3, c3);
  return m;
}

Matrix4x4 Matrix4x4::Translate(Vec3 offset) {
  Matrix4x4 m = identity;
  m(0, 3) = offset.x;
  m(1, 3) = offset.y;
  m(2, 3) = offset.z;
  return m;
}

// Goes through TRS with no offset and unit scale, so the quaternion formulas stand in one place
// and their unit-length requirement applies here too.
Matrix4x4 Matrix4x4::Rotate(Quat q) { return TRS(Vec3::zero, q, Vec3::one); }

Matrix4x4 Matrix4x4::Scale(Vec3 scale) {
  Matrix4x4 m;
  m(0, 0) = scale.x;
  m(1, 1) = scale.y;
  m(2, 2) = scale.z;
  // The matrix starts at zero, so without this 1 a transformed point would lose its w and its
  // translation in later products.
  m(3, 3) = 1.0f;
  return m;
}

// Writes the product translate * rotate * scale directly: each rotation column is multiplied by
// one scale component and the offset fills column 3. q must have unit length, because the formulas
// do not normalise it. For 90 degrees about z, zz and wz are both 0.5, so column 0 becomes (0, 1,
// 0) * s.x.
Matrix4x4 Matrix4x4::TRS(Vec3 t, Quat q, Vec3 s) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 m;
  m(0, 0) = (1.0f - 2.0f * (yy + zz)) * s.x;
  m(1, 0) = 2.0f * (xy + wz) * s.x;
  m(2, 0) = 2.0f * (xz - wy) * s.x;
  m(0, 1) = 2.0f * (xy - wz) * s.y;
  m(1, 1) = (1.0f - 2.0f * (xx + zz)) * s.y;
  m(2, 1) = 2.0f * (yz + wx) * s.y;
  m(0, 2) = 2.0f * (xz + wy) * s.z;
  m(1, 2) = 2.0f * (yz - wx) * s.z;
  m(2, 2) = (1.0f - 2.0f * (xx + yy)) * s.z;
  m(0, 3) = t.x;
  m(1, 3) = t.y;
  m(2, 3) = t.z;
  m(3, 3) = 1.0f;
  return m;
}

// Maps the box to -1..1 on each axis for a view looking down negative z. With zNear 1 and zFar 3
// the z row is -z - 2, so z = -1 gives -1 and z = -3 gives 1. Opposite bounds must differ, since
// their differences are divisors.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 m;
  m(0, 0) = 2.0f / (right - left);
  m(1, 1) = 2.0f / (top - bottom);
  m(2, 2) = -2.0f / (zFar - zNear);
  m(0, 3) = -(right + left) / (right - left);
  m(1, 3) = -(top + bottom) / (top - bottom);
  m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  m(3, 3) = 1.0f;
  return m;
}

// The angle is the vertical field of view, because only x is divided by aspect. zNear and zFar are
// positive distances and must differ.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
  const float focal = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 m;
  m(0, 0) = focal / aspect;
  m(1, 1) = focal;
  m(2, 2) = (zFar + zNear) / (zNear - zFar);
  m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Puts -z into w, so the later division by w shrinks distant points. With near 1 and far 10, z =
  // -10 gives clip z 10 and w 10, which divides to 1.
  m(3, 2) = -1.0f;
  return m;
}

Vec4 Matrix4x4::GetColumn(int column) const {
  CheckIndex(column, "column");
  return {(*this)(0, column), (*this)(1, column), (*this)(2, column), (*this)(3, column)};
}

Vec4 Matrix4x4::GetRow(int row) const {
  CheckIndex(row, "row");
  return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetColumn(int column, Vec4 value) {
  CheckIndex(column, "column");
  for (int row = 0; row < 4; ++row) (*this)(row, column) = value[row];
}

void Matrix4x4::SetRow(int row, Vec4 value) {
  CheckIndex(row, "row");
  for (int column = 0; column < 4; ++column) (*this)(row, column) = value[column];
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), in double:
// both the determinant and the inverse are built from them.
struct Minors {
  // In both sets the indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23.
  double s0, s1, s2, s3, s4, s5;
  double c0, c1, c2, c3, c4, c5;

  explicit Minors(const Matrix4x4& m) {
    auto a = [&m](int row, int column) { return static_cast<double>(m(row, column)); };
    s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  }

  // Expands along the top two rows: each s minor is paired with the c minor of the other two
  // columns, so the indices add up to 5. For a diagonal of 2, 3, 4, 1 only s0 * c5 = 6 * 4 = 24
  // remains.
  double determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Minors(*this).determinant()); }

Matrix4x4 Matrix4x4::inverse() const {
  const Minors k(*this);
  const double det = k.determinant();
  // A singular matrix yields the zero matrix rather than an exception, so callers can detect it by
  // comparing with zero. The comparison is exact because small scales are legitimate: a uniform
  // scale of 0.001 has a determinant of about 1e-9.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  const double inv = 1.0 / det;
  auto a = [this](int row, int column) { return static_cast<double>((*this)(row, column)); };
  // The adjugate, meaning the cofactors already transposed; dividing by the determinant happens in
  // the loop below. For a diagonal of 2, 3, 4, 1 the first entry is 3 * 4 = 12, and 12 / 24 gives
  // the expected 0.5.
  const double values[4][4] = {
      {a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3,
       -a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3,
       a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3,
       -a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3},
      {-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1,
       a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1,
       -a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1,
       a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1},
      {a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0,
       -a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0,
       a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0,
       -a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0},
      {-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0,
       a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0,
       -a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0,
       a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0},
  };
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column)
      result(row, column) = static_cast<float>(values[row][column] * inv);
  }
  return result;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
  }
  return result;
}

// Full projective transform. The division by w is what makes it right for perspective matrices,
// and it needs a point whose w is not 0.
Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  const Vec4 v = *this * Vec4(p, 1.0f);
  return Vec3(v.x, v.y, v.z) / v.w;
}

// Skips the bottom row and the division, so it matches MultiplyPoint only when that row is 0, 0,
// 0, 1, as in the matrices TRS builds.
Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
  const Matrix4x4& m = *this;
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out column 3: directions and offsets are rotated and scaled but not translated.
Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  const Matrix4x4& m = *this;
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
          m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      result(row, column) = sum;
    }
  }
  return result;
}

Vec4 operator*(const Matrix4x4& m, Vec4 v) {
  Vec4 result;
  for (int row = 0; row < 4; ++row) {
    result[row] = m(row, 0) * v.x + m(row, 1) * v.y + m(row, 2) * v.z + m(row, 3) * v.w;
  }
  return result;
}

// What counts as equal is decided by the Vec4 comparison, one column at a time.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int column = 0; column < 4; ++column) {
    if (!(a.GetColumn(column) == b.GetColumn(column))) return false;
  }
  return true;
}

}  // namespace engine
