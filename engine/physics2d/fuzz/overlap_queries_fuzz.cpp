// Builds a random set of 2D colliders (every shape, turned, scaled, mirrored, nested, on several
// layers and depths, some switched off or under inactive parents) and runs random point, circle,
// box and ray queries, moves, switches and physics steps against it. Every query's answer must
// equal a scan of every collider, in the documented order; the contacts after each step must be
// exactly the touching pairs a scan finds; the broad-phase tree must stay valid. For box, circle
// and polygon colliders the point queries are also checked against a test in the collider's own
// space, which shares no code with the world's geometry.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "../src/physics2d_world.h"
#include "../src/shape2d.h"
#include "engine/assets/assets.h"
#include "engine/core/destroy.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quat.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/reflect/program_types.h"

namespace {

using namespace engine;
using detail::Physics2DWorld;

// Small limits keep one input quick: 48 colliders make 1128 pairs, and Scan::Contacts tests each
// eligible pair in both directions.
constexpr std::size_t kMaxInput = 4096;
constexpr int kMaxColliders = 48;
constexpr int kMaxOperations = 64;

// Names the broken check before aborting, so a crash report says which answer was wrong.
void Check(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "overlap_queries_fuzz: check at line %d failed\n", line);
  std::abort();
}
// A macro, so that __LINE__ is the line of the failed check. Unlike assert, it still works when
// NDEBUG is defined.
#define REQUIRE(condition) Check((condition), __LINE__)

// The kind is kept beside the collider because ExpectedInside casts to the concrete class by it;
// it must match what MakeCollider added.
struct Made {
  Ref<Collider2D> collider;
  int kind = 0;  // 0 box, 1 circle, 2 capsule, 3 polygon
};

float Coordinate(FuzzedDataProvider& in, float range) {
  return in.ConsumeFloatingPointInRange(-range, range);
}

// A scale factor that may be zero or mirrored.
float ScaleFactor(FuzzedDataProvider& in) {
  // One draw in six gives zero and one in six a mirrored factor. The other factors start at 0.1,
  // so a pose is either flattened outright or clearly not.
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return 0.0f;
    case 1:
      return -in.ConsumeFloatingPointInRange(0.1f, 3.0f);
    default:
      return in.ConsumeFloatingPointInRange(0.1f, 3.0f);
  }
}

// Sizes and radii start at zero, so flat boxes and circles of no extent occur too. The kinds are
// those listed in Made.
Collider2D& MakeCollider(FuzzedDataProvider& in, SceneObject& object, int kind) {
  switch (kind) {
    case 0: {
      auto& box = object.AddComponent<BoxCollider2D>();
      box.SetSize(
          {in.ConsumeFloatingPointInRange(0.0f, 6.0f), in.ConsumeFloatingPointInRange(0.0f, 6.0f)});
      // Three boxes in four keep sharp corners, since ExpectedInside gives no verdict on rounded
      // ones.
      if (in.ConsumeIntegralInRange(0, 3) == 0) {
        box.SetEdgeRadius(in.ConsumeFloatingPointInRange(0.0f, 1.0f));
      }
      return box;
    }
    case 1: {
      auto& circle = object.AddComponent<CircleCollider2D>();
      circle.SetRadius(in.ConsumeFloatingPointInRange(0.0f, 3.0f));
      return circle;
    }
    case 2: {
      auto& capsule = object.AddComponent<CapsuleCollider2D>();
      capsule.SetSize(
          {in.ConsumeFloatingPointInRange(0.0f, 4.0f), in.ConsumeFloatingPointInRange(0.0f, 6.0f)});
      capsule.SetDirection(in.ConsumeBool() ? CapsuleDirection2D::Vertical
                                            : CapsuleDirection2D::Horizontal);
      return capsule;
    }
    default: {
      auto& polygon = object.AddComponent<PolygonCollider2D>();
      // Paths may be empty, have too few points to enclose anything, or cross themselves and each
      // other.
      std::vector<std::vector<Vec2>> paths(in.ConsumeIntegralInRange(1, 3));
      for (auto& path : paths) {
        path.resize(in.ConsumeIntegralInRange(0, 9));
        for (Vec2& point : path) point = {Coordinate(in, 4), Coordinate(in, 4)};
      }
      polygon.SetPaths(std::move(paths));
      return polygon;
    }
  }
}

// ------------------------------------------------------------------------------------------
// The independent point test, in the collider's own space.

bool EvenOdd(const std::vector<std::vector<Vec2>>& paths, Vec2 p) {
  // Casts a ray from p towards positive x and flips the answer at each edge it crosses, counting
  // all paths together, so a path inside another cuts a hole. With squares spanning 0 to 4 and 1
  // to 3 on both axes, the ray from (2, 2) crosses x = 3 and x = 4: two flips, outside.
  bool inside = false;
  for (const auto& path : paths) {
    if (path.size() < 3) continue;
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
      const Vec2 a = path[i];
      const Vec2 b = path[j];
      // The strict comparisons put an endpoint level with p on one side only, so a corner shared
      // by two edges is not counted twice. They also rule out a.y == b.y before the division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  // Projects p onto the line and clamps to the segment. For a (0, 0), b (4, 0) and p (6, 0), t is
  // 24 / 16, clamped to 1, and the distance is 2. Here length is the squared length; when it is
  // zero, the distance is taken to a.
  const Vec2 ab = b - a;
  const float length = ab.sqrMagnitude();
  const float t = length > 0 ? std::clamp(Vec2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).magnitude();
}

// nullopt when the point is too near the boundary to judge, or the pose is degenerate.
std::optional<bool> ExpectedInside(const Made& made, Vec2 point) {
  Collider2D& collider = *made.collider;
  const Matrix4x4& m = collider.transform().localToWorldMatrix();
  // The collider's local x and y axes as they land in the world, and its translation. Parents'
  // rotation and scale are included, so the two axes need not be perpendicular.
  const Vec2 cx(m(0, 0), m(1, 0));
  const Vec2 cy(m(0, 1), m(1, 1));
  const Vec2 t(m(0, 3), m(1, 3));
  const float determinant = cx.x * cy.y - cx.y * cy.x;
  // A nearly flattened pose has no usable inverse, and the division below would magnify rounding
  // errors.
  if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-3f) return std::nullopt;
  const float scale = std::max(cx.magnitude(), cy.magnitude());
  const Vec2 d = point - t;
  // Solves cx * x + cy * y = d by Cramer's rule. With cx (2, 0), cy (0, 1) and d (4, 3), the
  // determinant is 2 and the local point is (2, 3).
  const Vec2 local((d.x * cy.y - d.y * cy.x) / determinant,
                   (cx.x * d.y - cx.y * d.x) / determinant);
  // The band around the boundary in which rounding could tip the answer. It widens as the pose
  // shrinks, because small world errors grow in local space: a uniform scale of 0.5 gives 0.001 *
  // 4 * 1.5 = 0.006.
  const float margin = 1e-3f * std::max(1.0f, 1.0f / std::fabs(determinant)) * (1.0f + scale);
  const Vec2 p = local - collider.offset();
  if (made.kind == 0) {
    auto& box = static_cast<BoxCollider2D&>(collider);
    if (box.edgeRadius() != 0.0f) return std::nullopt;
    // Negative on an axis means within that side's half extent, and the larger gap decides. For
    // size (4, 2) and p (1, 0.5) the gaps are -1 and -0.5, so the point is inside by 0.5.
    const float gapX = std::fabs(p.x) - std::fabs(box.size().x) * 0.5f;
    const float gapY = std::fabs(p.y) - std::fabs(box.size().y) * 0.5f;
    const float gap = std::max(gapX, gapY);
    if (std::fabs(gap) < margin) return std::nullopt;
    return gap < 0.0f;
  }
  if (made.kind == 1) {
    auto& circle = static_cast<CircleCollider2D&>(collider);
    // Judged in world space, because a circle stays round under uneven scale: its radius grows by
    // the larger axis factor, so radius 1 under scale (3, 1) becomes 3. The margin is therefore a
    // world distance as well.
    const Vec2 center = cx * collider.offset().x + cy * collider.offset().y + t;
    const float gap = (point - center).magnitude() - std::fabs(circle.radius()) * scale;
    if (std::fabs(gap) < 1e-3f * (1.0f + scale)) return std::nullopt;
    return gap < 0.0f;
  }
  if (made.kind == 3) {
    auto& polygon = static_cast<PolygonCollider2D&>(collider);
    std::vector<std::vector<Vec2>> paths;
    for (std::size_t i = 0; i < polygon.pathCount(); ++i) paths.push_back(polygon.GetPath(i));
    for (const auto& path : paths) {
      if (path.size() < 3) continue;
      for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        // Inner edges count too, as the even-odd answer flips at each of them.
        if (SegmentDistance(p, path[i], path[j]) < margin) return std::nullopt;
      }
    }
    return EvenOdd(paths, p);
  }
  // Capsules end here without a verdict; their point queries are checked against the scan alone.
  return std::nullopt;
}

// ------------------------------------------------------------------------------------------

class Scan {
 public:
  // Keeps a reference to the caller's vector, which must outlive the scan. Live() reads it anew on
  // each call, so switched colliders drop out or return without any bookkeeping.
  explicit Scan(std::vector<Made>& made) : _made(made) {}

  // Live colliders the world holds, as the scan sees them.
  std::vector<Collider2D*> Live() const {
    std::vector<Collider2D*> live;
    for (const Made& each : _made) {
      Collider2D* collider = each.collider.get();
      if (collider == nullptr || !collider->isActiveAndEnabled()) continue;
      // Each active collider must have a shape in the world, even an empty one. The callers of
      // Live() rely on this when they dereference ShapeOf.
      REQUIRE(Physics2DWorld::Get().ShapeOf(*collider) != nullptr);
      live.push_back(collider);
    }
    return live;
  }

  // Both depth limits are inclusive, and a range with minZ above maxZ lets nothing through.
  static bool Passes(Collider2D& c, LayerMask mask, float minZ, float maxZ) {
    const float z = Physics2DWorld::Get().ZOf(c);
    return mask.Contains(c.sceneObject().layer()) && z >= minZ && z <= maxZ;
  }

  static void SortByDepth(std::vector<Collider2D*>& colliders) {
    std::sort(colliders.begin(), colliders.end(), [](Collider2D* a, Collider2D* b) {
      const float za = Physics2DWorld::Get().ZOf(*a);
      const float zb = Physics2DWorld::Get().ZOf(*b);
      // Whole-number depths often tie. The id makes the order total, so the sorted list can be
      // compared element by element with the query's answer.
      if (za != zb) return za < zb;
      return a->id() < b->id();
    });
  }

  std::vector<Collider2D*> Point(Vec2 p, LayerMask mask, float minZ, float maxZ) const {
    std::vector<Collider2D*> found;
    for (Collider2D* c : Live()) {
      // Asks each collider directly, so this checks which colliders a query picks and in what
      // order. Whether OverlapPoint itself is right is the business of ExpectedInside.
      if (Passes(*c, mask, minZ, maxZ) && c->OverlapPoint(p)) found.push_back(c);
    }
    SortByDepth(found);
    return found;
  }

  std::vector<Collider2D*> Convex(const detail::Convex2& query, LayerMask mask) const {
    std::vector<Collider2D*> found;
    for (Collider2D* c : Live()) {
      if (Passes(*c, mask, -INFINITY, INFINITY) &&
          detail::Overlaps(*Physics2DWorld::Get().ShapeOf(*c), query)) {
        found.push_back(c);
      }
    }
    SortByDepth(found);
    return found;
  }

  // Every touching pair the rules allow, as the world lists its contacts.
  std::vector<std::pair<InstanceId, InstanceId>> Contacts() const {
    const std::vector<Collider2D*> live = Live();
    const Physics2DWorld& world = Physics2DWorld::Get();
    std::vector<std::pair<InstanceId, InstanceId>> pairs;
    for (std::size_t i = 0; i < live.size(); ++i) {
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        Collider2D& a = *live[i];
        Collider2D& b = *live[j];
        if (&a.sceneObject() == &b.sceneObject()) continue;
        // Only a shared object or the layer matrix rules a pair out; triggers are listed like
        // other colliders.
        if (!world.LayersCollide(a.sceneObject().layer(), b.sceneObject().layer())) continue;
        const bool touching = detail::Overlaps(*world.ShapeOf(a), *world.ShapeOf(b));
        // The overlap test must not depend on the order of its arguments, or a contact could hinge
        // on which collider came first.
        REQUIRE(touching == detail::Overlaps(*world.ShapeOf(b), *world.ShapeOf(a)));
        if (touching) {
          // The smaller id goes first in each pair and the pairs are then sorted, so the whole
          // list can be compared with ContactPairs() by ==.
          pairs.emplace_back(std::min(a.id(), b.id()), std::max(a.id(), b.id()));
        }
      }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

 private:
  std::vector<Made>& _made;
};

LayerMask RandomMask(FuzzedDataProvider& in) {
  // Four bits cover the layers 0 to 3 that Run hands out. A mask of 5 picks layers 0 and 2, and 0
  // picks none.
  return in.ConsumeBool() ? LayerMask::Everything()
                          : LayerMask{in.ConsumeIntegralInRange<std::uint32_t>(0, 15)};
}

void Run(FuzzedDataProvider& in) {
  // Declared first and so destroyed last: the references and object pointers below are gone before
  // the engine is.
  Engine engine;
  // The physics takes its layer matrix from the project's settings, which the asset system reads.
  ProgramTypes::Install(engine);
  Assets::Install(engine);
  Physics2D::Install(engine);
  std::vector<Made> made;
  std::vector<SceneObject*> objects;
  const int count = in.ConsumeIntegralInRange(1, kMaxColliders);
  for (int i = 0; i < count; ++i) {
    // Once there is an object to choose from, one in four new ones hangs under an earlier one. It
    // then inherits that object's pose, depth and active state.
    SceneObject* parent =
        !objects.empty() && in.ConsumeIntegralInRange(0, 3) == 0
            ? objects[in.ConsumeIntegralInRange<std::size_t>(0, objects.size() - 1)]
            : nullptr;
    SceneObject& object = parent != nullptr ? SceneObject::Create("c", parent->transform())
                                            : SceneObject::Create("c");
    // Only five whole depths are drawn, so that ties in the depth order are common.
    object.transform().SetLocalPosition({Coordinate(in, 20), Coordinate(in, 20),
                                         static_cast<float>(in.ConsumeIntegralInRange(-2, 2))});
    object.transform().SetLocalRotation(
        Quat::Euler(0, 0, in.ConsumeFloatingPointInRange(0.0f, 360.0f)));
    if (in.ConsumeBool()) object.transform().SetLocalScale({ScaleFactor(in), ScaleFactor(in), 1});
    object.SetLayer(in.ConsumeIntegralInRange(0, 3));
    const int kind = in.ConsumeIntegralInRange(0, 3);
    Collider2D& collider = MakeCollider(in, object, kind);
    collider.SetOffset({Coordinate(in, 2), Coordinate(in, 2)});
    collider.SetIsTrigger(in.ConsumeBool());
    made.push_back({Ref<Collider2D>(collider), kind});
    objects.push_back(&object);
  }
  // Both draws may name the same layer, which stops contacts within it.
  if (in.ConsumeBool())
    Physics2D::IgnoreLayerCollision(in.ConsumeIntegralInRange(0, 3),
                                    in.ConsumeIntegralInRange(0, 3));

  const Scan scan(made);
  bool synced = true;  // the world holds the transforms as they are
  const int operations = in.ConsumeIntegralInRange(1, kMaxOperations);
  // Stops when the input runs out; from then on the provider would return only the low end of each
  // range.
  for (int op = 0; op < operations && in.remaining_bytes() > 0; ++op) {
    const Vec2 p(Coordinate(in, 25), Coordinate(in, 25));
    switch (in.ConsumeIntegralInRange(0, 8)) {
      case 0: {  // point query
        const LayerMask mask = RandomMask(in);
        // The limits are drawn independently, so inverted ranges occur and must give an empty
        // answer on both sides.
        const float minZ =
            in.ConsumeBool() ? -INFINITY : static_cast<float>(in.ConsumeIntegralInRange(-2, 2));
        const float maxZ =
            in.ConsumeBool() ? INFINITY : static_cast<float>(in.ConsumeIntegralInRange(-2, 2));
        REQUIRE(Physics2D::OverlapPointAll(p, mask, minZ, maxZ) == scan.Point(p, mask, minZ, maxZ));
        // ExpectedInside reads the transforms as they are now, while the world may still hold
        // shapes from before a move. The two are comparable only after a step or a sync. The scan
        // above needs no such condition.
        if (synced) {
          for (const Made& each : made) {
            Collider2D* c = each.collider.get();
            if (c == nullptr || !c->isActiveAndEnabled()) continue;
            const std::optional<bool> expected = ExpectedInside(each, p);
            if (expected) REQUIRE(c->OverlapPoint(p) == *expected);
          }
        }
        break;
      }
      case 1: {  // circle query
        // A circle is a convex shape of one point with a radius around it.
        detail::Convex2 circle;
        circle.count = 1;
        circle.points[0] = p;
        circle.radius = in.ConsumeFloatingPointInRange(0.0f, 5.0f);
        const LayerMask mask = RandomMask(in);
        REQUIRE(Physics2D::OverlapCircleAll(p, circle.radius, mask) == scan.Convex(circle, mask));
        break;
      }
      case 2: {  // box query
        const Vec2 size(in.ConsumeFloatingPointInRange(0.0f, 8.0f),
                        in.ConsumeFloatingPointInRange(0.0f, 8.0f));
        const float angle = in.ConsumeFloatingPointInRange(0.0f, 360.0f);
        const LayerMask mask = RandomMask(in);
        const std::vector<Collider2D*> found = Physics2D::OverlapBoxAll(p, size, angle, mask);
        // The same box as the facade builds it.
        const float radians = angle * Mathf::Deg2Rad;
        // Size (4, 2) at angle 0 around the origin gives the corners (-2, -1), (2, -1), (2, 1) and
        // (-2, 1), counter-clockwise. The arithmetic has to match the facade's closely, since a
        // corner rounded differently could change the answer for a shape that barely touches.
        const Vec2 ax(std::cos(radians), std::sin(radians));
        const Vec2 ay(-ax.y, ax.x);
        const Vec2 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
        detail::Convex2 box;
        box.count = 4;
        box.points = {p - ax * half.x - ay * half.y, p + ax * half.x - ay * half.y,
                      p + ax * half.x + ay * half.y, p - ax * half.x + ay * half.y};
        REQUIRE(found == scan.Convex(box, mask));
        break;
      }
      case 3: {  // 2D ray
        const float angle = in.ConsumeFloatingPointInRange(0.0f, 6.2831853f);
        const Vec2 direction(std::cos(angle), std::sin(angle));
        const float distance =
            in.ConsumeBool() ? INFINITY : in.ConsumeFloatingPointInRange(0.0f, 60.0f);
        const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(p, direction, distance);
        std::vector<std::pair<float, Collider2D*>> expected;
        for (Collider2D* c : scan.Live()) {
          // Cosine and sine give unit length only up to rounding. The direction is normalized
          // again because the distances below are compared with ==, where the last bit counts.
          if (auto hit = detail::Raycast(*Physics2DWorld::Get().ShapeOf(*c), p,
                                         direction.normalized(), distance)) {
            expected.emplace_back(hit->distance, c);
          }
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
          // Nearest first; equal distances fall back to depth and then id, as in SortByDepth.
          if (a.first != b.first) return a.first < b.first;
          const float za = Physics2DWorld::Get().ZOf(*a.second);
          const float zb = Physics2DWorld::Get().ZOf(*b.second);
          if (za != zb) return za < zb;
          return a.second->id() < b.second->id();
        });
        REQUIRE(hits.size() == expected.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
          REQUIRE(hits[i].collider == expected[i].second && hits[i].distance == expected[i].first);
        }
        break;
      }
      case 4: {  // camera ray: every shape its plane crossing lies in
        // The direction's z starts as 1, so the division by ray.direction.z below is defined. For
        // a ray straight ahead, a collider at depth 2 is crossed at t = 2 + 10 = 12.
        const Vec3 origin(p.x, p.y, -10);
        const Vec3 toward(Coordinate(in, 1), Coordinate(in, 1), 1);
        const Ray ray(origin, toward);
        std::vector<Collider2D*> found;
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray, 100))
          found.push_back(hit.collider);
        std::vector<std::pair<float, Collider2D*>> expected;
        for (Collider2D* c : scan.Live()) {
          const float t = (Physics2DWorld::Get().ZOf(*c) - ray.origin.z) / ray.direction.z;
          // Depths add up through parents, so a deeply nested collider can lie behind the origin:
          // six levels of -2 give -12 and a negative t.
          if (t >= 0 && t <= 100 && c->OverlapPoint(ray.GetPoint(t).xy()))
            expected.emplace_back(t, c);
        }
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
          // Colliders at one depth share the same t, so the id alone orders them.
          return a.first != b.first ? a.first < b.first : a.second->id() < b.second->id();
        });
        REQUIRE(found.size() == expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) REQUIRE(found[i] == expected[i].second);
        break;
      }
      case 5: {  // move an object
        // Nothing in Run destroys a collider, so the reference can be followed without a null
        // check.
        SceneObject& object = made[in.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)]
                                  .collider->sceneObject();
        // Keeps the object's own depth and changes only its place in the plane. Objects nested
        // under it move along.
        object.transform().SetLocalPosition(
            {Coordinate(in, 20), Coordinate(in, 20), object.transform().localPosition().z});
        if (in.ConsumeBool())
          object.transform().SetLocalRotation(
              Quat::Euler(0, 0, in.ConsumeFloatingPointInRange(0.0f, 360.0f)));
        // Only the transforms have changed; the flag stays down until a step or SyncTransforms
        // brings the world up to date.
        synced = false;
        break;
      }
      case 6: {  // switch a collider or an object
        const Made& each = made[in.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)];
        // Either the collider alone is switched or its whole object, which also affects colliders
        // nested under it.
        if (in.ConsumeBool()) {
          each.collider->SetEnabled(!each.collider->enabled());
        } else {
          SceneObject& object = each.collider->sceneObject();
          object.SetActive(!object.activeSelf());
        }
        break;
      }
      case 7:  // physics step
        engine.Tick(0.02);
        synced = true;
        // Compared straight after the tick, because later moves and switches would leave the
        // contact list behind the scan.
        REQUIRE(Physics2DWorld::Get().ContactPairs() == scan.Contacts());
        break;
      default:
        Physics2D::SyncTransforms();
        synced = true;
        break;
    }
    // Checked after each operation, queries included. The tree must hold one leaf for each live
    // collider whose shape is not Empty; a leaf left behind by a switched-off collider, or one
    // missing after it returns, shows up as a wrong count.
    const Physics2DWorld& world = Physics2DWorld::Get();
    REQUIRE(world.tree().Valid());
    std::size_t held = 0;
    for (Collider2D* c : scan.Live()) {
      held += world.ShapeOf(*c)->kind != detail::Shape2::Kind::Empty ? 1 : 0;
    }
    REQUIRE(world.tree().leafCount() == held);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initializer runs once, on the first input, and keeps the engine's log off stderr.
  // Check writes to stderr directly, so its message still appears.
  static const bool quiet = [] {
    engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  if (size > kMaxInput) return 0;
  FuzzedDataProvider in(data, size);
  Run(in);
  return 0;
}
