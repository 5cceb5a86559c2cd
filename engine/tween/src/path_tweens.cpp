/*
 * Moves a transform along a curve through waypoints, in world or local space. MakePath builds the
 * tween, ties it to the transform and registers it; the curve itself is built only at start-up,
 * when the starting position is known. From then on Apply samples the curve by eased distance and
 * writes the position.
 */
#include "engine/tween/path_tweens.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

class PathTweener final : public Tweener {
 public:
  PathTweener(Ref<Transform> transform, bool local, std::span<const Vec3> waypoints,
              double duration, PathType type, int resolution)
      : Tweener(duration),
        _transform(std::move(transform)),
        _waypoints(waypoints.begin(), waypoints.end()),
        _type(type),
        _resolution(resolution),
        _local(local) {}

 protected:
  // Puts the current position in front of the waypoints, so the path leaves from wherever the
  // transform is. The untouched copy in _first serves rewinds and the loop offset.
  void Startup() override {
    std::vector<Vec3> points;
    points.reserve(_waypoints.size() + 1);
    points.push_back(Read());
    points.insert(points.end(), _waypoints.begin(), _waypoints.end());
    _curve = PathCurve(points, _type, _resolution);
    _first = _curve;
  }
  void BeginLoop(int loopIndex) override {
    if (loopType() != LoopType::Incremental || loopIndex == 0 || _first.points().empty()) return;
    // Adds to the offset of earlier loops: a path from x = 0 to x = 5 runs from 5 to 10 in its
    // second loop. Taking the step from _first keeps it the same size.
    _curve.Translate(_first.points().back() - _first.points().front());
  }
  void RewindContent() override {
    _curve = _first;
    Apply(0.0);
  }
  void Apply(double fraction) override {
    Transform* t = _transform.get();
    // RewindContent calls this without its own check, so a missing transform has to be handled
    // here.
    if (t == nullptr) return;
    const Vec3 p = _curve.PointAtDistanceFraction(static_cast<float>(Eased(fraction)));
    if (_local) {
      t->SetLocalPosition(p);
    } else {
      t->SetPosition(p);
    }
  }

 private:
  Vec3 Read() const {
    const Transform* t = _transform.get();
    if (t == nullptr) return Vec3{};
    return _local ? t->localPosition() : t->position();
  }

  Ref<Transform> _transform;
  std::vector<Vec3> _waypoints;
  PathCurve _curve;
  PathCurve _first;
  PathType _type;
  int _resolution;
  bool _local;
};

TweenHandle MakePath(Transform& transform, bool local, std::span<const Vec3> waypoints,
                     double duration, PathType type, int resolution) {
  auto tween = Tweens::Make<PathTweener>(Ref<Transform>(&transform), local, waypoints, duration,
                                         type, resolution);
  // Set before Add, so the tween already has its target when tracking begins.
  tween->SetTarget(Ref<Object>(&transform));
  return Tweens::Add(std::move(tween));
}

}  // namespace

TweenHandle TweenPath(Transform& transform, std::span<const Vec3> waypoints, double duration,
                      PathType type, PathMode /*mode*/, int resolution) {
  return MakePath(transform, false, waypoints, duration, type, resolution);
}

TweenHandle TweenLocalPath(Transform& transform, std::span<const Vec3> waypoints, double duration,
                           PathType type, PathMode /*mode*/, int resolution) {
  return MakePath(transform, true, waypoints, duration, type, resolution);
}

}  // namespace engine
