/*
 * Builds the tweens that move, scale, rotate, punch and jump a transform. Plain moves, scales and
 * rotations become ValueTweeners fed by small getter and setter closures, while punches and jumps
 * have tweener classes with their own Apply. The closures and the jump hold a Ref and test it on
 * use, so a vanished transform is skipped instead of dereferenced. The builders finish in Track,
 * which sets the target and hands the tween to Tweens::Add.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>
#include <utility>

#include "engine/math/mathf.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// These wrappers give the transform's accessors one common signature, so the builders below can
// take a property as a pair of plain function pointers.
Vec3 Position(const Transform& t) { return t.position(); }
void SetPosition(Transform& t, const Vec3& v) { t.SetPosition(v); }
Vec3 LocalPosition(const Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, const Vec3& v) { t.SetLocalPosition(v); }
Vec3 LocalScale(const Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, const Vec3& v) { t.SetLocalScale(v); }
Vec3 EulerAngles(const Transform& t) { return t.eulerAngles(); }
void SetEulerAngles(Transform& t, const Vec3& v) { t.SetEulerAngles(v); }
Vec3 LocalEulerAngles(const Transform& t) { return t.localEulerAngles(); }
void SetLocalEulerAngles(Transform& t, const Vec3& v) { t.SetLocalEulerAngles(v); }

// Yields a zero vector when the transform is gone, so a caller that must tell that apart from a
// real zero has to check the target itself.
std::function<Vec3()> Reader(Ref<Transform> ref, Vec3 (*get)(const Transform&)) {
  return [ref = std::move(ref), get] {
    const Transform* t = ref.get();
    return t != nullptr ? get(*t) : Vec3{};
  };
}

std::function<void(const Vec3&)> Writer(Ref<Transform> ref, void (*set)(Transform&, const Vec3&)) {
  return [ref = std::move(ref), set](const Vec3& value) {
    if (Transform* t = ref.get()) set(*t, value);
  };
}

// The target is what lets the tween be found by its transform and noticed as orphaned, so it is
// set before tracking starts.
TweenHandle Track(std::shared_ptr<Tween> tween, Transform& transform) {
  tween->SetTarget(Ref<Object>(&transform));
  return Tweens::Add(std::move(tween));
}

TweenHandle VectorTween(Transform& transform, Vec3 (*get)(const Transform&),
                        void (*set)(Transform&, const Vec3&), Vec3 end, double duration) {
  Ref<Transform> ref(&transform);
  return Track(Tweens::Make<ValueTweener<Vec3>>(Reader(ref, get), Writer(ref, set), end, duration),
               transform);
}

// One axis of a vector: the other axes are read again at every write.
struct AxisAccess {
  Vec3 (*get)(const Transform&);
  void (*set)(Transform&, const Vec3&);
  // Index into the Vec3: 0 for x, 1 for y.
  int axis;
};
// The closures in AxisTween keep a pointer to these objects, so they must outlive the tweens; a
// temporary AxisAccess passed there would dangle.
constexpr AxisAccess kPositionX{&Position, &SetPosition, 0};
constexpr AxisAccess kPositionY{&Position, &SetPosition, 1};
constexpr AxisAccess kLocalPositionX{&LocalPosition, &SetLocalPosition, 0};
constexpr AxisAccess kLocalPositionY{&LocalPosition, &SetLocalPosition, 1};

// The getter and setter hold a ref and the access, small enough to live inside the
// std::function itself: the update reaches the transform without a further hop.
static_assert(std::is_trivially_copyable_v<Ref<Transform>> && sizeof(Ref<Transform>) == 8);

TweenHandle AxisTween(Transform& transform, const AxisAccess& access, float end, double duration) {
  Ref<Transform> ref(&transform);
  auto getter = [ref, at = &access]() -> float {
    const Transform* t = ref.get();
    return t != nullptr ? at->get(*t)[at->axis] : 0.0f;
  };
  auto setter = [ref, at = &access](const float& value) {
    Transform* t = ref.get();
    if (t == nullptr) return;
    // Reading the vector afresh lets an X and a Y tween run on one transform together: each
    // replaces its own component and keeps what the other wrote.
    Vec3 v = at->get(*t);
    v[at->axis] = value;
    at->set(*t, v);
  };
  return Track(Tweens::Make<ValueTweener<float>>(getter, setter, end, duration), transform);
}

TweenHandle RotationTween(Transform& transform, Vec3 (*get)(const Transform&),
                          void (*set)(Transform&, const Vec3&), Vec3 endEuler, double duration) {
  Ref<Transform> ref(&transform);
  auto tween =
      Tweens::Make<ValueTweener<Vec3>>(Reader(ref, get), Writer(ref, set), endEuler, duration);
  // Turns the end into the start plus the shortest signed turn per axis, once the start is known.
  // From 350 to 10 degrees the difference is +20, so the tween runs from 350 to 370 instead of
  // sweeping back through 180.
  tween->SetEndResolver([endEuler](const Vec3& start) {
    return Vec3{start.x + Mathf::DeltaAngle(start.x, endEuler.x),
                start.y + Mathf::DeltaAngle(start.y, endEuler.y),
                start.z + Mathf::DeltaAngle(start.z, endEuler.z)};
  });
  return Track(std::move(tween), transform);
}

// A punch around the start value.
class PunchTweener final : public Tweener {
 public:
  PunchTweener(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 punch,
               double duration, int vibrato, float elasticity)
      : Tweener(duration),
        _getter(std::move(getter)),
        _setter(std::move(setter)),
        _punch(punch),
        _vibrato(std::max(0, vibrato)),
        _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

 protected:
  // The offset is added to this captured value, not to the current one, so repeated writes do not
  // pile up.
  void Startup() override { _start = _getter(); }
  void RewindContent() override {
    if (!HasMissingTarget()) _setter(_start);
  }
  void Apply(double fraction) override {
    // The wave is 0 at both ends of the time range, so the value finishes exactly where it
    // started.
    const double wave = PunchWave(Eased(fraction), _vibrato, _elasticity);
    _setter(_start + _punch * static_cast<float>(wave));
  }

 private:
  std::function<Vec3()> _getter;
  std::function<void(const Vec3&)> _setter;
  Vec3 _punch;
  Vec3 _start{};
  int _vibrato;
  float _elasticity;
};

TweenHandle PunchTween(Transform& transform, Vec3 (*get)(const Transform&),
                       void (*set)(Transform&, const Vec3&), Vec3 punch, double duration,
                       int vibrato, float elasticity) {
  Ref<Transform> ref(&transform);
  TweenHandle handle = Track(Tweens::Make<PunchTweener>(Reader(ref, get), Writer(ref, set), punch,
                                                        duration, vibrato, elasticity),
                             transform);
  // Has to follow Track, because Tweens::Add sets the default ease and would override an earlier
  // choice. With a linear ease the swings are evenly spaced in time.
  return handle.SetEase(Ease::Linear);
}

// Moves in a straight line from start to end in world space and adds a row of equal parabolic hops
// on top.
class JumpTweener final : public Tweener {
 public:
  JumpTweener(Ref<Transform> transform, Vec3 end, float power, int jumps, double duration)
      : Tweener(duration),
        _transform(std::move(transform)),
        _end(end),
        _power(power),
        _jumps(std::max(1, jumps)) {}

 protected:
  void Startup() override {
    // Falls back to the end point if the transform is already gone, which leaves nothing to
    // travel.
    _start = _transform ? _transform->position() : _end;
    _firstStart = _start;
    _firstEnd = _end;
  }
  void BeginLoop(int loopIndex) override {
    if (loopType() != LoopType::Incremental || loopIndex == 0) return;
    // Measured from the first loop's pair, so each further loop advances by the same amount: 0 to
    // 3 is followed by 3 to 6, then 6 to 9.
    const Vec3 change = _firstEnd - _firstStart;
    _start += change;
    _end += change;
  }
  void RewindContent() override {
    _start = _firstStart;
    _end = _firstEnd;
    Apply(0.0);
  }
  void Apply(double fraction) override {
    Transform* t = _transform.get();
    if (t == nullptr) return;
    // Uses the raw fraction, not the eased one, so the hops keep an even rhythm whatever the ease
    // does to the travel. The whole part counts finished hops and u is the progress within the
    // current one.
    const double hops = _jumps * std::clamp(fraction, 0.0, 1.0);
    const double u = hops - std::floor(hops);
    // The factor 4 makes the peak equal to _power: with 2 jumps, fraction 0.25 gives hops = 0.5, u
    // = 0.5 and 4 * 0.5 * 0.5 = 1. At fraction 1, u is 0 and the landing is exact.
    const float height = _power * static_cast<float>(4.0 * u * (1.0 - u));
    t->SetPosition(Vec3::LerpUnclamped(_start, _end, static_cast<float>(Eased(fraction))) +
                   Vec3::up * height);
  }

 private:
  Ref<Transform> _transform;
  Vec3 _end;
  Vec3 _start{};
  Vec3 _firstStart{};
  Vec3 _firstEnd{};
  float _power;
  int _jumps;
};

}  // namespace

double PunchWave(double t, int vibrato, double elasticity) {
  // Exact zeros at the ends avoid the small rounding residue sin leaves at multiples of pi.
  if (t <= 0.0 || t >= 1.0) return 0.0;
  constexpr double kPi = std::numbers::pi;
  // Without vibration the punch is one half-wave out and back, with neither fading nor elasticity
  // applied.
  if (vibrato <= 0) return std::sin(kPi * t);
  const double wave = std::sin(2.0 * kPi * vibrato * t);
  // Elasticity scales only the swings to the opposite side: 0 removes them, 1 keeps them at full
  // size.
  const double shaped = wave < 0.0 ? wave * std::clamp(elasticity, 0.0, 1.0) : wave;
  return (1.0 - t) * shaped;
}

TweenHandle TweenMove(Transform& transform, Vec3 end, double duration) {
  return VectorTween(transform, &Position, &SetPosition, end, duration);
}
TweenHandle TweenMoveX(Transform& transform, float endX, double duration) {
  return AxisTween(transform, kPositionX, endX, duration);
}
TweenHandle TweenMoveY(Transform& transform, float endY, double duration) {
  return AxisTween(transform, kPositionY, endY, duration);
}
TweenHandle TweenLocalMove(Transform& transform, Vec3 end, double duration) {
  return VectorTween(transform, &LocalPosition, &SetLocalPosition, end, duration);
}
TweenHandle TweenLocalMoveX(Transform& transform, float endX, double duration) {
  return AxisTween(transform, kLocalPositionX, endX, duration);
}
TweenHandle TweenLocalMoveY(Transform& transform, float endY, double duration) {
  return AxisTween(transform, kLocalPositionY, endY, duration);
}
TweenHandle TweenScale(Transform& transform, Vec3 end, double duration) {
  return VectorTween(transform, &LocalScale, &SetLocalScale, end, duration);
}
TweenHandle TweenScale(Transform& transform, float end, double duration) {
  return TweenScale(transform, Vec3{end, end, end}, duration);
}
TweenHandle TweenRotate(Transform& transform, Vec3 endEuler, double duration) {
  return RotationTween(transform, &EulerAngles, &SetEulerAngles, endEuler, duration);
}
TweenHandle TweenLocalRotate(Transform& transform, Vec3 endEuler, double duration) {
  return RotationTween(transform, &LocalEulerAngles, &SetLocalEulerAngles, endEuler, duration);
}
TweenHandle TweenPunchScale(Transform& transform, Vec3 punch, double duration, int vibrato,
                            float elasticity) {
  return PunchTween(transform, &LocalScale, &SetLocalScale, punch, duration, vibrato, elasticity);
}
// Works on the local position, so the punch is relative to the parent and a moving parent still
// carries the object along.
TweenHandle TweenPunchPosition(Transform& transform, Vec3 punch, double duration, int vibrato,
                               float elasticity) {
  return PunchTween(transform, &LocalPosition, &SetLocalPosition, punch, duration, vibrato,
                    elasticity);
}
TweenHandle TweenJump(Transform& transform, Vec3 end, float power, int jumps, double duration) {
  return Track(Tweens::Make<JumpTweener>(Ref<Transform>(&transform), end, power, jumps, duration),
               transform);
}

}  // namespace engine
