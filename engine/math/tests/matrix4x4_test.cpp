/*
 * Checks the matrix builders, inverse, projections and element access against results reached
 * another way, such as moving a point with quaternion and vector operations. One table of poses
 * feeds both the transform and the inverse tests, so a new row is exercised by both. Matrices and
 * vectors are compared with their own equality operators, the determinant with an explicit
 * tolerance.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "engine/testing/math_printers.h"

namespace engine {
namespace {

struct Pose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale;
};

// The third pose mirrors one axis, and the last two scale unevenly under a rotation, so swapping
// scale and rotation would show up.
const Pose kPoses[] = {
    {{0, 0, 0}, Quat::identity, {1, 1, 1}},
    {{1, -2, 3}, Quat::Euler(30, 45, 60), {2, 2, 2}},
    {{-5, 0.5f, 10}, Quat::AngleAxis(170, Vec3(1, 1, 0)), {0.5f, 3, -1}},
    {{0, 0, -7}, Quat::Euler(0, 0, 90), {1, 0.25f, 4}},
};

TEST(Matrix4x4Trs, ScalesThenRotatesThenTranslates) {
  const Vec3 point(1, 2, 3);
  for (const Pose& pose : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(pose.translation, pose.rotation, pose.scale);
    const Vec3 expected = pose.translation + pose.rotation * Vec3::Scale(pose.scale, point);
    EXPECT_EQ(m.MultiplyPoint3x4(point), expected);
    EXPECT_EQ(m.MultiplyPoint(point), expected);
    EXPECT_EQ(m.MultiplyVector(point), pose.rotation * Vec3::Scale(pose.scale, point));
    EXPECT_EQ(m.GetPosition(), pose.translation);
    EXPECT_EQ(m, Matrix4x4::Translate(pose.translation) * Matrix4x4::Rotate(pose.rotation) *
                     Matrix4x4::Scale(pose.scale));
  }
}

TEST(Matrix4x4Inverse, UndoesTheTransform) {
  const Vec3 point(-4, 0.5f, 9);
  for (const Pose& pose : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(pose.translation, pose.rotation, pose.scale);
    const Matrix4x4 inverse = m.inverse();
    EXPECT_EQ(m * inverse, Matrix4x4::identity);
    EXPECT_EQ(inverse * m, Matrix4x4::identity);
    EXPECT_EQ(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point);
    // A rotation has determinant 1 and translation adds nothing, so the product of the scales
    // remains: 8 for the second pose, -1.5 for the mirrored one.
    EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
  }
  EXPECT_EQ(Matrix4x4::Scale(Vec3(1, 0, 1)).inverse(), Matrix4x4::zero);  // singular
}

TEST(Matrix4x4Projection, OrthoAndPerspectiveMapTheViewVolumeToClipSpace) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100);
  EXPECT_EQ(ortho.MultiplyPoint(Vec3(-4, -3, -0.1f)), Vec3(-1, -1, -1));
  EXPECT_EQ(ortho.MultiplyPoint(Vec3(4, 3, -100)), Vec3(1, 1, 1));
  // 50.05 is midway between 0.1 and 100, and orthographic depth is linear, so it lands on 0.
  EXPECT_EQ(ortho.MultiplyPoint(Vec3(0, 0, -50.05f)), Vec3(0, 0, 0));

  const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 10);
  // With a 90 degree field of view the frustum's half height equals the depth.
  EXPECT_EQ(perspective.MultiplyPoint(Vec3(2, 1, -1)), Vec3(1, 1, -1));
  // At depth 10 the half height is 10, and the aspect of 2 makes the half width 20.
  EXPECT_EQ(perspective.MultiplyPoint(Vec3(-20, -10, -10)), Vec3(-1, -1, 1));
  // Clip space before the division: z is 55/9 - 20/9 = 35/9, and w is the depth 5.
  EXPECT_EQ(perspective * Vec4(0, 0, -5, 1), Vec4(0, 0, 35.0f / 9.0f, 5));
}

TEST(Matrix4x4Access, RowsColumnsAndTranspose) {
  Matrix4x4 m = Matrix4x4::identity;
  m.SetRow(1, Vec4(1, 2, 3, 4));
  EXPECT_EQ(m.GetRow(1), Vec4(1, 2, 3, 4));
  // Cuts across the row just written: its last element, 4, appears between values left over from
  // the identity.
  EXPECT_EQ(m.GetColumn(3), Vec4(0, 4, 0, 1));
  EXPECT_EQ(m.transpose().GetColumn(1), Vec4(1, 2, 3, 4));
  EXPECT_EQ(m(1, 2), 3.0f);
  EXPECT_THROW(static_cast<void>(m.GetColumn(4)), std::out_of_range);
  EXPECT_EQ(Matrix4x4(), Matrix4x4::zero);
}

}  // namespace
}  // namespace engine
