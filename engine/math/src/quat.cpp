#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Quat AxisRotation(float radians, float ax, float ay, float az) {
  const float half = radians * 0.5f;
  const float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

// Wraps an angle in degrees into [0, 360). The float cast can round a tiny
// negative angle up to exactly 360, which must read as 0.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

// Quaternion of the rotation whose matrix has the columns right, up, forward
// (an orthonormal basis).
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Take the largest of w, x, y, z from the diagonal to keep the division stable.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const Quat aboutX = AxisRotation(xDegrees * Mathf::Deg2Rad, 1.0f, 0.0f, 0.0f);
  const Quat aboutY = AxisRotation(yDegrees * Mathf::Deg2Rad, 0.0f, 1.0f, 0.0f);
  const Quat aboutZ = AxisRotation(zDegrees * Mathf::Deg2Rad, 0.0f, 0.0f, 1.0f);
  return aboutY * aboutX * aboutZ;  // z first, then x, then y
}

Vec3 Quat::eulerAngles() const {
  // Read the angles off the rotation matrix R = Ry * Rx * Rz, in double so
  // that a round trip keeps full float precision.
  double qx = x, qy = y, qz = z, qw = w;
  const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (norm == 0.0) return Vec3();
  qx /= norm;
  qy /= norm;
  qz /= norm;
  qw /= norm;

  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double m12 = 2.0 * (qy * qz - qw * qx);  // -sin(x)
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m20 = 2.0 * (qx * qz - qw * qy);

  constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  double ex, ey, ez;
  if (std::fabs(sinX) > 0.9999995) {
    // Gimbal lock: y and z turn about the same axis, so put it all into y.
    ex = sinX > 0.0 ? 90.0 : -90.0;
    ey = std::atan2(-m20, m00) * kRadToDeg;
    ez = 0.0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(m02, m22) * kRadToDeg;
    ez = std::atan2(m10, m11) * kRadToDeg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::AngleAxis(float angleDegrees, Vec3 axis) {
  const float length = axis.magnitude();
  if (length < Vec3::kNormalizeEpsilon) return identity;
  axis /= length;
  return AxisRotation(angleDegrees * Mathf::Deg2Rad, axis.x, axis.y, axis.z);
}

void Quat::ToAngleAxis(float& angleDegrees, Vec3& axis) const {
  const Quat q = normalized();
  const double qw = std::clamp(static_cast<double>(q.w), -1.0, 1.0);
  angleDegrees = static_cast<float>(2.0 * std::acos(qw) * (180.0 / 3.14159265358979323846));
  const double s = std::sqrt(1.0 - qw * qw);
  if (s < 1e-6) {
    axis = Vec3::right;
  } else {
    axis =
        Vec3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

Quat Quat::LookRotation(Vec3 forward, Vec3 upwards) {
  const Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vec3 r = Vec3::Cross(upwards, f);
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vec3::forward, f);
  r.Normalize();
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.normalized();
  const Vec3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  const float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis at right angles to them.
    Vec3 axis = Vec3::Cross(Vec3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vec3 c = Vec3::Cross(a, b);
  return Quat(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quat::Angle(Quat a, Quat b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - kEqualityEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::Inverse(Quat q) {
  const float sqrNorm = Dot(q, q);
  if (sqrNorm <= 0.0f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

Quat Quat::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length < Mathf::Epsilon) return identity;
  return {x / length, y / length, z / length, w / length};
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) return LerpUnclamped(a, b, t);  // nearly parallel: sin(theta) ~ 0
  const float theta = std::acos(std::min(d, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
      .normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
      .normalized();
}

Vec3 operator*(Quat q, Vec3 v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part; exact for unit q.
  const Vec3 u(q.x, q.y, q.z);
  const Vec3 uv = Vec3::Cross(u, v);
  const Vec3 uuv = Vec3::Cross(u, uv);
  return v + (uv * q.w + uuv) * 2.0f;
}

}  // namespace engine
