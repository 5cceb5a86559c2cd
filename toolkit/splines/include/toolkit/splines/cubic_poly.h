#pragma once

namespace Zarn::Splines {

// The roots of a cubic: three real roots t0, t1, t2 (im = 0), or one real root t0 and a complex
// pair t1 = t2 ± i·im. An infinite im marks a polynomial of lower degree with no real root.
class CubicRoot {
 public:
  constexpr CubicRoot() = default;
  constexpr CubicRoot(float t0, float t1, float t2, float im)
      : _t0(t0), _t1(t1), _t2(t2), _im(im) {}

  constexpr float t0() const { return _t0; }
  constexpr float t1() const { return _t1; }
  constexpr float t2() const { return _t2; }
  constexpr float im() const { return _im; }

 private:
  float _t0 = 0.0f;
  float _t1 = 0.0f;
  float _t2 = 0.0f;
  float _im = 0.0f;
};

// a t³ + b t² + c t + d.
class CubicPoly {
 public:
  constexpr CubicPoly() = default;
  constexpr CubicPoly(float a, float b, float c, float d) : _a(a), _b(b), _c(c), _d(d) {}

  constexpr float a() const { return _a; }
  constexpr float b() const { return _b; }
  constexpr float c() const { return _c; }
  constexpr float d() const { return _d; }

  // Closed form (Cardano, or the trigonometric form for three real roots). With a = 0 the
  // polynomial is solved as the quadratic or linear one it is: two roots come as (r1, r2, r2, 0),
  // one as (r, r, r, 0), none as im = infinity.
  CubicRoot Roots() const;

  friend constexpr CubicPoly operator+(CubicPoly p, CubicPoly q) {
    return {p._a + q._a, p._b + q._b, p._c + q._c, p._d + q._d};
  }
  friend constexpr CubicPoly operator-(CubicPoly p, CubicPoly q) {
    return {p._a - q._a, p._b - q._b, p._c - q._c, p._d - q._d};
  }

 private:
  float _a = 0.0f;
  float _b = 0.0f;
  float _c = 0.0f;
  float _d = 0.0f;
};

}  // namespace Zarn::Splines
