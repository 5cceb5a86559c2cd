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
        transform_(std::move(transform)),
        waypoints_(waypoints.begin(), waypoints.end()),
        type_(type),
        resolution_(resolution),
        local_(local) {}

 protected:
  void Startup() override {
    std::vector<Vec3> points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(Read());
    points.insert(points.end(), waypoints_.begin(), waypoints_.end());
    curve_ = PathCurve(points, type_, resolution_);
    first_ = curve_;
  }
  void BeginLoop(int loopIndex) override {
    if (loopType() != LoopType::Incremental || loopIndex == 0 || first_.points().empty()) return;
    curve_.Translate(first_.points().back() - first_.points().front());
  }
  void RewindContent() override {
    curve_ = first_;
    Apply(0.0);
  }
  void Apply(double fraction) override {
    Transform* t = transform_.get();
    if (t == nullptr) return;
    const Vec3 p = curve_.PointAtDistanceFraction(static_cast<float>(Eased(fraction)));
    if (local_) {
      t->SetLocalPosition(p);
    } else {
      t->SetPosition(p);
    }
  }

 private:
  Vec3 Read() const {
    const Transform* t = transform_.get();
    if (t == nullptr) return Vec3{};
    return local_ ? t->localPosition() : t->position();
  }

  Ref<Transform> transform_;
  std::vector<Vec3> waypoints_;
  PathCurve curve_;
  PathCurve first_;
  PathType type_;
  int resolution_;
  bool local_;
};

TweenHandle MakePath(Transform& transform, bool local, std::span<const Vec3> waypoints,
                     double duration, PathType type, int resolution) {
  auto tween = std::make_shared<PathTweener>(Ref<Transform>(&transform), local, waypoints, duration,
                                             type, resolution);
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
