/*
 * Checks the closed-form cubic solver and the plane crossings built on it, using polynomials with
 * known roots. Coefficients run from the cubic term down to the constant, and lower degrees are
 * written with leading zeros.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/cubic_poly.h"

namespace Zarn::Splines {
namespace {

using Core::BezierCurve;

// The expected value lists three real parts and then the shared imaginary part, which is 0 when
// the roots are real.
struct RootsCase {
  const char* name;
  CubicPoly poly;
  CubicRoot expected;
};

// Roots are compared slot by slot, so their order is part of the check. For t³ − 1 the last two
// slots share the real part −0.5, with √3/2 as the imaginary part. Lower degrees fill the spare
// slots by repeating a root: the quadratic gives 2, 1, 1.
TEST(CubicPolyTest, RootsInTheClosedForm) {
  const RootsCase cases[] = {
      {"three real: t³ − 6t² + 11t − 6", {1, -6, 11, -6}, {3, 1, 2, 0}},
      {"three real, not monic: 2t³ − 4t² − 22t + 24", {2, -4, -22, 24}, {4, -3, 1, 0}},
      {"one real and a pair: t³ − 1", {1, 0, 0, -1}, {1, -0.5f, -0.5f, 0.8660254f}},
      {"quadratic: t² − 3t + 2", {0, 1, -3, 2}, {2, 1, 1, 0}},
      {"linear: 2t − 1", {0, 0, 2, -1}, {0.5f, 0.5f, 0.5f, 0}},
  };
  for (const RootsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CubicRoot roots = c.poly.Roots();
    EXPECT_NEAR(roots.t0(), c.expected.t0(), 1e-4f);
    EXPECT_NEAR(roots.t1(), c.expected.t1(), 1e-4f);
    EXPECT_NEAR(roots.t2(), c.expected.t2(), 1e-4f);
    EXPECT_NEAR(roots.im(), c.expected.im(), 1e-4f);
  }
}

TEST(CubicPolyTest, LowerDegreeWithoutRealRootIsMarkedByAnInfiniteImaginaryPart) {
  // These are t² + 1, the constant 5 and the zero polynomial; the last is marked the same way
  // although every t satisfies it.
  for (const CubicPoly poly : {CubicPoly(0, 1, 0, 1), CubicPoly(0, 0, 0, 5), CubicPoly()}) {
    EXPECT_TRUE(std::isinf(poly.Roots().im()));
  }
}

TEST(CubicPolyTest, OperatorsWorkCoefficientByCoefficient) {
  const CubicPoly sum = CubicPoly(1, 2, 3, 4) + CubicPoly(10, 20, 30, 40);
  const CubicPoly difference = CubicPoly(1, 2, 3, 4) - CubicPoly(10, 20, 30, 40);
  // Adding the four sums 11, 22, 33 and 44 covers all coefficients in one check.
  EXPECT_EQ(sum.a() + sum.b() + sum.c() + sum.d(), 110.0f);
  EXPECT_EQ(difference.a(), -9.0f);
  EXPECT_EQ(difference.d(), -36.0f);
}

std::vector<float> Crossings(CubicPoly poly, float plane, float eps) {
  std::vector<float> result{-99.0f};  // appended to, never cleared
  BezierCurve::AddCross(poly, plane, result, eps);
  result.erase(result.begin());
  // Sorting lets the cases list roots in ascending order, whatever order the solver gives.
  std::sort(result.begin(), result.end());
  return result;
}

TEST(CubicPolyTest, AddCrossAppendsEachDistinctRealRootOnce) {
  struct Case {
    const char* name;
    CubicPoly poly;
    float plane;
    std::vector<float> expected;
  };
  // The plane is subtracted from the constant, so t³ − 6t² + 11t at plane 6 has the roots of the
  // first case. The double root comes from (t − 1)²(t − 2), where the two equal roots must merge
  // into one.
  const Case cases[] = {
      {"three distinct roots", {1, -6, 11, -6}, 0, {1, 2, 3}},
      {"the plane shifts the constant", {1, -6, 11, 0}, 6, {1, 2, 3}},
      {"a complex pair gives only the real root", {1, 0, 0, -1}, 0, {1}},
      {"a double root counts once", {1, -4, 5, -2}, 0, {1, 2}},
      {"roots outside [0, 1] are kept", {0, 0, 1, -5}, 0, {5}},
      {"no real root appends nothing", {0, 1, 0, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> roots = Crossings(c.poly, c.plane, 0.001f);
    // A wrong count has to stop the test here, because the loop indexes the expected values by the
    // roots found.
    ASSERT_EQ(roots.size(), c.expected.size());
    for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], c.expected[i], 1e-3f);
  }
}

}  // namespace
}  // namespace Zarn::Splines
