/*
 * Answers whether 2D shapes contain a point, overlap each other or are hit by a ray. A convex
 * shape is a core of up to four points grown by a radius; the other kind is a set of closed paths.
 * Convex tests compare the squared distance between cores with the squared sum of the radii, which
 * avoids square roots, while paths are tested edge by edge with the even-odd rule. Finish has to
 * run once a shape is filled, because the queries rely on its bounds to reject early.
 */
#include "shape2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/matrix4x4.h"

namespace engine::detail {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Exact lexicographic order, so that the primitives below give the same answer whichever way
// round a segment, or a pair of segments, is passed.
bool Before(Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// Projects p on the line and clamps to the ends: for p (3,4) and the segment (0,0) to (2,0), t is
// 1.5, clamped to 1, and the result is 1 + 16 = 17. A segment of no length gives the distance to
// its point.
float SqrDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  if (Before(b, a)) std::swap(a, b);
  const Vec2 ab = b - a;
  const float length = ab.sqrMagnitude();
  const float t = length > 0.0f ? std::clamp(Vec2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).sqrMagnitude();
}

// 1 when c lies to the left of a to b, -1 to the right, 0 when the computed turn is exactly zero.
int Orientation(Vec2 a, Vec2 b, Vec2 c) {
  const float turn = Cross(b - a, c - a);
  return turn > 0.0f ? 1 : (turn < 0.0f ? -1 : 0);
}

// Tests only the box of the segment, so p must already be known to lie on its line.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

// Touching and overlapping collinear segments intersect. Segments whose boxes are apart never
// do, however the rounding of nearly collinear ones falls.
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
    return false;
  }
  // Orders the ends of each segment, then the two segments, so the orientations are computed from
  // the same operands however the caller passed them.
  if (Before(b, a)) std::swap(a, b);
  if (Before(d, c)) std::swap(c, d);
  if (Before(c, a) || (Same(a, c) && Before(d, b))) {
    std::swap(a, c);
    std::swap(b, d);
  }
  const int o1 = Orientation(a, b, c);
  const int o2 = Orientation(a, b, d);
  const int o3 = Orientation(c, d, a);
  const int o4 = Orientation(c, d, b);
  // Each segment's ends fall on different sides of the other. An end exactly on the line counts as
  // different from a side, so a T-shaped touch is caught here; the checks below serve collinear
  // segments.
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

float SqrDistanceSegments(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (SegmentsIntersect(a, b, c, d)) return 0.0f;
  // When segments do not meet, their shortest distance starts at one of the four ends.
  return std::min({SqrDistanceToSegment(a, c, d), SqrDistanceToSegment(b, c, d),
                   SqrDistanceToSegment(c, a, b), SqrDistanceToSegment(d, a, b)});
}

// The core's edges: none for a point (it is its own only "segment"), one for a segment, a closed
// loop otherwise.
int SegmentCount(const Convex2& shape) { return shape.count >= 3 ? shape.count : 1; }
void Segment(const Convex2& shape, int i, Vec2& a, Vec2& b) {
  a = shape.points[static_cast<std::size_t>(i)];
  b = shape.count == 1 ? a : shape.points[static_cast<std::size_t>((i + 1) % shape.count)];
}

// Inside the filled core (three points or more), whichever the winding.
bool InsideCore(const Convex2& shape, Vec2 p) {
  if (shape.count < 3) return false;
  bool anyLeft = false;
  bool anyRight = false;
  for (int i = 0; i < shape.count; ++i) {
    Vec2 a, b;
    Segment(shape, i, a, b);
    const float turn = Cross(b - a, p - a);
    anyLeft = anyLeft || turn > 0.0f;
    anyRight = anyRight || turn < 0.0f;
  }
  // A point on an edge gives a turn of 0 there, which sets neither flag, so the boundary counts as
  // inside.
  return !(anyLeft && anyRight);
}

float SqrDistanceToCore(const Convex2& shape, Vec2 p) {
  if (InsideCore(shape, p)) return 0.0f;
  float best = INFINITY;
  for (int i = 0; i < SegmentCount(shape); ++i) {
    Vec2 a, b;
    Segment(shape, i, a, b);
    best = std::min(best, SqrDistanceToSegment(p, a, b));
  }
  return best;
}

float SqrDistanceSegmentToCore(Vec2 a, Vec2 b, const Convex2& shape) {
  // One end is enough: if a is outside and the segment still reaches the core, it crosses an edge,
  // and the loop finds distance 0.
  if (InsideCore(shape, a)) return 0.0f;
  float best = INFINITY;
  for (int i = 0; i < SegmentCount(shape); ++i) {
    Vec2 c, d;
    Segment(shape, i, c, d);
    best = std::min(best, SqrDistanceSegments(a, b, c, d));
  }
  return best;
}

// A point against a core: the terms the edge pairs below would take, each vertex's once.
float SqrDistancePointToCore(Vec2 p, const Convex2& core) {
  if (InsideCore(core, p)) return 0.0f;
  float best = INFINITY;
  for (int i = 0; i < SegmentCount(core); ++i) {
    Vec2 c, d;
    Segment(core, i, c, d);
    // The point is passed as a segment of no length, as an edge pair would treat it.
    if (SegmentsIntersect(p, p, c, d)) return 0.0f;
    best = std::min(best, SqrDistanceToSegment(p, c, d));
  }
  for (int i = 0; i < core.count; ++i) {
    best = std::min(best, SqrDistanceToSegment(core.points[static_cast<std::size_t>(i)], p, p));
  }
  return best;
}

// Two convex sets are apart exactly when neither holds a point of the other and no edges meet.
float SqrDistanceCores(const Convex2& a, const Convex2& b) {
  if (a.count == 1) return SqrDistancePointToCore(a.points[0], b);
  if (b.count == 1) return SqrDistancePointToCore(b.points[0], a);
  if (InsideCore(a, b.points[0]) || InsideCore(b, a.points[0])) return 0.0f;
  float best = INFINITY;
  for (int i = 0; i < SegmentCount(a); ++i) {
    Vec2 p, q;
    Segment(a, i, p, q);
    for (int j = 0; j < SegmentCount(b); ++j) {
      Vec2 r, s;
      Segment(b, j, r, s);
      best = std::min(best, SqrDistanceSegments(p, q, r, s));
    }
  }
  return best;
}

// Four corners on two x and two y values, not grown: an unturned rectangle, which overlaps
// another exactly when their boxes do.
bool UnturnedRectangle(const Convex2& shape) {
  if (shape.count != 4 || shape.radius != 0.0f) return false;
  const std::array<Vec2, 4>& p = shape.points;
  // The two alternatives cover corner lists whose first side is vertical and those whose first
  // side is horizontal. (0,0), (0,1), (2,1), (2,0) matches the first.
  return (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y) ||
         (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x);
}

bool ConvexContains(const Convex2& shape, Vec2 p) {
  return SqrDistanceToCore(shape, p) <= shape.radius * shape.radius;
}

// Even-odd rule over every path: a hole is a path inside another.
bool PathsContain(const Shape2& shape, Vec2 p) {
  if (!shape.bounds.Contains(p)) return false;
  bool inside = false;
  std::uint32_t begin = 0;
  for (const std::uint32_t end : shape.ends) {
    // j trails i and starts at the path's last point, so the closing edge is included. This needs
    // every path to have at least one point.
    for (std::uint32_t i = begin, j = end - 1; i < end; j = i++) {
      const Vec2 a = shape.points[i];
      const Vec2 b = shape.points[j];
      if (SqrDistanceToSegment(p, a, b) == 0.0f) return true;  // on the boundary
      // Counts edges crossed to the right of p. With a square from 0 to 10 holding one from 4 to
      // 6, (5,5) crosses at 6 and 10 and is outside, while (2,5) crosses at 4, 6 and 10 and is
      // inside. Counting only ends strictly above p makes a shared vertex count once for a passing
      // outline, and it also keeps the divisor from being zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    begin = end;
  }
  return inside;
}

template <class Fn>
void ForEachEdge(const Shape2& shape, Fn&& fn) {
  std::uint32_t begin = 0;
  for (const std::uint32_t end : shape.ends) {
    for (std::uint32_t i = begin, j = end - 1; i < end; j = i++) {
      // The callback returns true to go on and false to stop the whole walk.
      if (!fn(shape.points[j], shape.points[i])) return;
    }
    begin = end;
  }
}

bool PathsOverlapConvex(const Shape2& paths, const Convex2& convex) {
  // Catches a convex shape lying well inside the region, where no path edge comes near it.
  if (PathsContain(paths, convex.points[0])) return true;
  const Aabb2 reach = convex.Bounds();
  const float sqrRadius = convex.radius * convex.radius;
  bool found = false;
  ForEachEdge(paths, [&](Vec2 a, Vec2 b) {
    Aabb2 edge = Aabb2::Around(a);
    edge.Encapsulate(b);
    // An edge inside the core has distance 0, so a path wholly within the convex shape is found
    // too.
    if (edge.Overlaps(reach) && SqrDistanceSegmentToCore(a, b, convex) <= sqrRadius) found = true;
    return !found;
  });
  return found;
}

bool PathsOverlapPaths(const Shape2& a, const Shape2& b) {
  bool found = false;
  ForEachEdge(a, [&](Vec2 p, Vec2 q) {
    Aabb2 edge = Aabb2::Around(p);
    edge.Encapsulate(q);
    // An edge outside the other shape's bounds cannot meet it; true moves on to the next edge.
    if (!edge.Overlaps(b.bounds)) return true;
    ForEachEdge(b, [&](Vec2 r, Vec2 s) {
      found = SegmentsIntersect(p, q, r, s);
      return !found;
    });
    return !found;
  });
  if (found) return true;
  // No boundaries cross: one region overlaps the other only by holding a whole path of it.
  std::uint32_t begin = 0;
  for (const std::uint32_t end : a.ends) {
    // With no crossing, a path lies entirely on one side of the other's boundary, so its first
    // point answers for all of it.
    if (PathsContain(b, a.points[begin])) return true;
    begin = end;
  }
  begin = 0;
  for (const std::uint32_t end : b.ends) {
    if (PathsContain(a, b.points[begin])) return true;
    begin = end;
  }
  return false;
}

// The nearest crossing of the ray with segment ab within `best`.
bool RaySegment(Vec2 origin, Vec2 direction, Vec2 a, Vec2 b, float& best) {
  const Vec2 ab = b - a;
  // Solves origin + direction * t = a + ab * s. From (0,0) along (1,0), the segment (3,-1) to
  // (3,1) gives a denominator of 2, t = 6 / 2 = 3 and s = 1 / 2. A parallel segment gives 0 and
  // counts as a miss.
  const float denominator = Cross(direction, ab);
  if (denominator == 0.0f) return false;
  const Vec2 ao = a - origin;
  const float t = Cross(ao, ab) / denominator;
  const float s = Cross(ao, direction) / denominator;
  if (t < 0.0f || t > best || s < 0.0f || s > 1.0f) return false;
  // Lowered only on a hit, so calling this for one edge after another leaves the nearest.
  best = t;
  return true;
}

Vec2 Facing(Vec2 normal, Vec2 direction) {
  // Turns the normal against the ray, so the winding of the points does not matter.
  return Vec2::Dot(normal, direction) > 0.0f ? -normal : normal;
}

std::optional<RayHit2> RaycastConvex(const Convex2& shape, Vec2 origin, Vec2 direction,
                                     float maxDistance) {
  float best = maxDistance;
  Vec2 normal;
  bool hit = false;
  if (shape.count >= 2) {
    for (int i = 0; i < SegmentCount(shape); ++i) {
      Vec2 a, b;
      Segment(shape, i, a, b);
      const Vec2 side = Vec2(b.y - a.y, a.x - b.x).normalized();
      if (shape.radius == 0.0f) {
        if (RaySegment(origin, direction, a, b, best)) {
          normal = Facing(side, direction);
          hit = true;
        }
        continue;
      }
      // The rounded shape's flat sides: the core's edges moved out by the radius.
      for (const float sign : {1.0f, -1.0f}) {
        // Both sides are tried because the winding is not fixed. An edge moved inward lies within
        // the rounded shape, so it cannot be met before the outer boundary.
        const Vec2 out = side * (sign * shape.radius);
        if (RaySegment(origin, direction, a + out, b + out, best)) {
          normal = Facing(side * sign, direction);
          hit = true;
        }
      }
    }
  }
  if (shape.radius > 0.0f) {
    for (int i = 0; i < shape.count; ++i) {
      const Vec2 center = shape.points[static_cast<std::size_t>(i)];
      const Vec2 m = origin - center;
      const float b = Vec2::Dot(m, direction);
      const float c = m.sqrMagnitude() - shape.radius * shape.radius;
      // The quadratic for a ray meeting a circle, with its leading term taken as 1, so direction
      // must have unit length. For origin (0,0), direction (1,0), center (5,0) and radius 1, b is
      // -5, c is 24 and the discriminant 1, giving t = 5 - 1 = 4.
      const float discriminant = b * b - c;
      if (discriminant < 0.0f) continue;
      const float t = -b - std::sqrt(discriminant);
      // A negative t puts the near crossing behind the origin.
      if (t < 0.0f || t > best) continue;
      best = t;
      normal = (origin + direction * t - center).normalized();
      hit = true;
    }
  }
  if (!hit) return std::nullopt;
  return RayHit2{best, origin + direction * best, normal};
}

}  // namespace

Affine2 Affine2::From(const Matrix4x4& m) {
  // Keeps the x and y rows only, so a rotation out of the plane appears as its flat projection.
  return {{m(0, 0), m(1, 0)}, {m(0, 1), m(1, 1)}, {m(0, 3), m(1, 3)}};
}

Aabb2 Convex2::Bounds() const {
  // Needs at least one point, which Finish checks before calling.
  Aabb2 box = Aabb2::Around(points[0]);
  for (int i = 1; i < count; ++i) box.Encapsulate(points[static_cast<std::size_t>(i)]);
  return box.Grown(radius);
}

void Shape2::Clear() {
  kind = Kind::Empty;
  convex = {};
  // Clearing keeps the vectors' capacity, so a shape rebuilt often can reuse its memory.
  points.clear();
  ends.clear();
  bounds = {};
}

void Shape2::Finish() {
  bool finite = true;
  switch (kind) {
    case Kind::Empty:
      return;
    case Kind::Convex:
      for (int i = 0; i < convex.count; ++i) finite = finite && Finite(convex.points[i]);
      finite = finite && convex.count > 0 && std::isfinite(convex.radius);
      if (finite) bounds = convex.Bounds();
      break;
    case Kind::Paths:
      finite = !points.empty();
      for (const Vec2 p : points) finite = finite && Finite(p);
      if (finite) {
        bounds = Aabb2::Around(points[0]);
        for (const Vec2 p : points) bounds.Encapsulate(p);
      }
      break;
  }
  // One infinite or NaN value empties the whole shape, so such numbers never reach the bounds or
  // the tree.
  if (!finite) Clear();
}

bool Contains(const Shape2& shape, Vec2 point) {
  switch (shape.kind) {
    case Shape2::Kind::Empty:
      return false;
    case Shape2::Kind::Convex:
      return shape.bounds.Contains(point) && ConvexContains(shape.convex, point);
    case Shape2::Kind::Paths:
      return PathsContain(shape, point);
  }
  return false;
}

bool Overlaps(const Shape2& shape, const Convex2& query) {
  if (shape.kind == Shape2::Kind::Empty || !shape.bounds.Overlaps(query.Bounds())) return false;
  if (shape.kind == Shape2::Kind::Paths) return PathsOverlapConvex(shape, query);
  const float reach = shape.convex.radius + query.radius;
  // Touching counts: circles of radius 1 and 2 with centers 3 apart compare 9 with 9 and overlap.
  return SqrDistanceCores(shape.convex, query) <= reach * reach;
}

bool Overlaps(const Shape2& a, const Shape2& b) {
  if (a.kind == Shape2::Kind::Empty || b.kind == Shape2::Kind::Empty) return false;
  if (!a.bounds.Overlaps(b.bounds)) return false;
  if (a.kind == Shape2::Kind::Convex && b.kind == Shape2::Kind::Convex &&
      UnturnedRectangle(a.convex) && UnturnedRectangle(b.convex)) {
    // The bounds were found to overlap above, and for these rectangles the bounds are the shapes
    // themselves.
    return true;
  }
  if (b.kind == Shape2::Kind::Convex) return Overlaps(a, b.convex);
  if (a.kind == Shape2::Kind::Convex) return Overlaps(b, a.convex);
  return PathsOverlapPaths(a, b);
}

std::optional<RayHit2> Raycast(const Shape2& shape, Vec2 origin, Vec2 direction,
                               float maxDistance) {
  if (shape.kind == Shape2::Kind::Empty) return std::nullopt;
  // A ray starting inside hits at distance 0, so the code below may take the origin to be outside.
  if (Contains(shape, origin)) return RayHit2{0.0f, origin, -direction};
  if (shape.kind == Shape2::Kind::Convex) {
    return RaycastConvex(shape.convex, origin, direction, maxDistance);
  }
  float best = maxDistance;
  Vec2 normal;
  bool hit = false;
  ForEachEdge(shape, [&](Vec2 a, Vec2 b) {
    if (RaySegment(origin, direction, a, b, best)) {
      normal = Facing(Vec2(b.y - a.y, a.x - b.x).normalized(), direction);
      hit = true;
    }
    // Goes on after a hit, since a later edge may be nearer.
    return true;
  });
  if (!hit) return std::nullopt;
  return RayHit2{best, origin + direction * best, normal};
}

}  // namespace engine::detail
