// The 2D world's queries: candidates from the tree, the exact test, then the documented order.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "physics2d_world.h"

namespace engine::detail {
namespace {

// The far end of a ray clipped to a box it starts in or crosses; false when it misses the box.
bool ClipToBox(Vec2 origin, Vec2 direction, const Aabb2& box, float& farthest) {
  // The span from enter to leave starts as 0 to farthest, and each axis narrows it. From (0, 0)
  // along (1, 0) with farthest 10, a box with x from 2 to 5 and y from -1 to 1 leaves 2 to 5, so
  // farthest becomes 5.
  float enter = 0.0f;
  float leave = farthest;
  for (int axis = 0; axis < 2; ++axis) {
    const float start = axis == 0 ? origin.x : origin.y;
    const float step = axis == 0 ? direction.x : direction.y;
    const float lo = axis == 0 ? box.min.x : box.min.y;
    const float hi = axis == 0 ? box.max.x : box.max.y;
    // A ray parallel to this axis's sides never crosses them, and dividing by zero could give NaN;
    // its start alone decides.
    if (step == 0.0f) {
      if (start < lo || start > hi) return false;
      continue;
    }
    float t0 = (lo - start) / step;
    float t1 = (hi - start) / step;
    // A negative step meets the high side first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // Equal values pass, so a ray that only touches a corner still counts.
    if (enter > leave) return false;
  }
  farthest = leave;
  return true;
}

}  // namespace

bool Physics2DWorld::Accepts(const Entry& entry, const Filter& filter) const {
  const Collider2D* collider = entry.collider;
  // Both depth limits belong to the range. The null test comes first because an entry may have
  // lost its collider.
  return collider != nullptr && !collider->isMarkedForDestroy() && entry.z >= filter.minZ &&
         entry.z <= filter.maxZ && filter.mask.Contains(entry.object->layer());
}

void Physics2DWorld::SortByDepth(std::vector<std::uint32_t>& slots) const {
  std::sort(slots.begin(), slots.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Entry& ea = _entries[a];
    const Entry& eb = _entries[b];
    // The lower z comes first; the id settles equal depths, so the result does not depend on the
    // order the tree reports.
    if (ea.z != eb.z) return ea.z < eb.z;
    return ea.id < eb.id;
  });
}

void Physics2DWorld::OverlapPoint(Vec2 point, const Filter& filter, std::vector<Collider2D*>& out) {
  out.clear();
  // Both overlap queries share this buffer, so one must not start while another is still filling
  // it.
  _scratchSlots.clear();
  _tree.Query(Aabb2::Around(point), [&](std::uint32_t slot) {
    const Entry& entry = _entries[slot];
    if (Contains(entry.shape, point) && Accepts(entry, filter)) _scratchSlots.push_back(slot);
  });
  SortByDepth(_scratchSlots);
  for (const std::uint32_t slot : _scratchSlots) out.push_back(_entries[slot].collider);
}

void Physics2DWorld::OverlapConvex(const Convex2& query, const Filter& filter,
                                   std::vector<Collider2D*>& out) {
  out.clear();
  _scratchSlots.clear();
  _tree.Query(query.Bounds(), [&](std::uint32_t slot) {
    const Entry& entry = _entries[slot];
    if (Overlaps(entry.shape, query) && Accepts(entry, filter)) _scratchSlots.push_back(slot);
  });
  SortByDepth(_scratchSlots);
  for (const std::uint32_t slot : _scratchSlots) out.push_back(_entries[slot].collider);
}

void Physics2DWorld::Raycast(Vec2 origin, Vec2 direction, float distance, const Filter& filter,
                             std::vector<RaycastHit2D>& out) {
  out.clear();
  const Vec2 unit = direction.normalized();
  // The negated comparison also refuses a NaN distance, which `distance < 0` would let through.
  if (_tree.empty() || unit == Vec2::zero || !(distance >= 0.0f)) return;
  float reach = distance;
  // Clipping to the root box gives the tree a segment with a finite end even when the distance is
  // infinite.
  if (!ClipToBox(origin, unit, _tree.rootBox(), reach)) return;
  std::vector<std::pair<std::uint32_t, RayHit2>> hits;
  _tree.QuerySegment(origin, origin + unit * reach, [&](std::uint32_t slot) {
    const Entry& entry = _entries[slot];
    if (!Accepts(entry, filter)) return;
    // The exact test takes the caller's distance, not the clipped reach, so rounding in the clip
    // cannot shorten it.
    if (auto hit = detail::Raycast(entry.shape, origin, unit, distance))
      hits.emplace_back(slot, *hit);
  });
  std::sort(hits.begin(), hits.end(), [this](const auto& a, const auto& b) {
    // Ties are common: every shape the ray starts inside is hit at distance 0, and then depth and
    // id decide.
    if (a.second.distance != b.second.distance) return a.second.distance < b.second.distance;
    const Entry& ea = _entries[a.first];
    const Entry& eb = _entries[b.first];
    if (ea.z != eb.z) return ea.z < eb.z;
    return ea.id < eb.id;
  });
  for (const auto& [slot, hit] : hits) {
    // A hit at 2 within a distance of 8 gives 0.25. A distance of 0 would divide zero by zero, so
    // its fraction is set to 0.
    const float fraction =
        std::isinf(distance) || distance == 0.0f ? 0.0f : hit.distance / distance;
    out.push_back({_entries[slot].collider, hit.point, hit.normal, hit.distance, fraction});
  }
}

void Physics2DWorld::Raycast(const Ray& ray, float distance, LayerMask mask,
                             std::vector<RaycastHit2D>& out) {
  out.clear();
  // Each collider lies flat at its own z, so a ray that does not move along z crosses none of
  // their planes.
  if (_tree.empty() || ray.direction.z == 0.0f || !(distance >= 0.0f)) return;
  const Vec2 origin = ray.origin.xy();
  const Vec2 planar = ray.direction.xy();
  Vec2 end = origin;
  if (planar != Vec2::zero) {
    float reach = distance;
    // The planar part is not normalized, so reach keeps the same measure as t: lengths of
    // ray.direction.
    if (!ClipToBox(origin, planar, _tree.rootBox(), reach)) return;
    end = origin + planar * reach;
  } else if (!_tree.rootBox().Contains(origin)) {
    return;
  }
  // Depth is left open here; the ray's own distance limits it through t.
  const Filter filter{mask, -INFINITY, INFINITY};
  std::vector<std::pair<std::uint32_t, float>> hits;
  _tree.QuerySegment(origin, end, [&](std::uint32_t slot) {
    const Entry& entry = _entries[slot];
    if (!Accepts(entry, filter)) return;
    // From z -10 with a direction z of 0.8, a collider at z 2 is crossed at t = 12 / 0.8 = 15.
    const float t = (entry.z - ray.origin.z) / ray.direction.z;
    // A negative t means the plane lies behind the origin.
    if (!(t >= 0.0f && t <= distance)) return;
    if (Contains(entry.shape, ray.GetPoint(t).xy())) hits.emplace_back(slot, t);
  });
  std::sort(hits.begin(), hits.end(), [this](const auto& a, const auto& b) {
    // Equal t means equal depth on one ray, so only the id is left to decide.
    if (a.second != b.second) return a.second < b.second;
    return _entries[a.first].id < _entries[b.first].id;
  });
  for (const auto& [slot, t] : hits) {
    const float fraction = std::isinf(distance) || distance == 0.0f ? 0.0f : t / distance;
    // The ray passes through the flat shape instead of meeting an edge, so the normal stays zero.
    out.push_back({_entries[slot].collider, ray.GetPoint(t).xy(), Vec2(), t, fraction});
  }
}

}  // namespace engine::detail
