#pragma once

// What every skeleton component shares, the world one (SkeletalAnimator) and the UI one: its
// data, the animation named for track 0, the animation state, its time scale, flips and the
// material overrides it draws with. The component decides when Update runs (its own per-frame
// update while enabled, or game code calling it) and what is drawn after it (ViewChanged).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/skeletal/skeletal_data.h"
#include "engine/skeletal/skeletal_state.h"

namespace engine {

class Material;

class SkeletalPlayback {
 public:
  SkeletalPlayback() = default;
  // A copy shows the same data and animation name; it starts a state of its own when first
  // initialized.
  SkeletalPlayback(const SkeletalPlayback& other);
  SkeletalPlayback& operator=(const SkeletalPlayback&) = delete;
  virtual ~SkeletalPlayback();

  SkeletalData* skeletonData() const { return _data.get(); }
  // Takes effect with the next Initialize.
  void SetSkeletonData(SkeletalData* data) { _data = data; }

  // Setting a different name plays it on track 0 (with `loop`) at once; "" clears track 0.
  const std::string& animationName() const { return _animationName; }
  void SetAnimationName(std::string name);
  // Also applies to the track-0 entry the animation name started.
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  // 0 freezes the skeleton.
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }
  bool flipX() const { return _flipX; }
  void SetFlipX(bool flip);
  bool flipY() const { return _flipY; }
  void SetFlipY(bool flip);

  // (Re)builds the state from the data (with `overwrite`, or when there is none yet) and plays
  // the animation name on track 0. Without data there is no state.
  void Initialize(bool overwrite);
  bool isValid() const { return _state != nullptr; }
  // The animation state; Initialize makes it (std::logic_error before that).
  SkeletalState& state();

  // Moves the animations by dt seconds times the time scale, then refreshes the view.
  void Update(float dt);

  // `replacement` draws wherever `original` would (nullptr removes the override).
  void SetMaterialOverride(Material& original, Material* replacement);
  Material* FindMaterialOverride(const Material& original) const;
  void ClearMaterialOverrides();
  // The primary atlas material after the overrides; nullptr without data.
  Material* drawnMaterial() const;

  // Whether the per-frame update should pass this one by (its component is being destroyed).
  virtual bool skipsUpdates() const { return false; }

 protected:
  // After every change to what is shown (update, data, flips, overrides).
  virtual void ViewChanged() {}

  template <class Builder>
  static void DescribePlayback(Builder& b) {
    b.field("animationName", &SkeletalPlayback::_animationName)
        .field("loop", &SkeletalPlayback::_loop)
        .field("timeScale", &SkeletalPlayback::_timeScale)
        .field("flipX", &SkeletalPlayback::_flipX)
        .field("flipY", &SkeletalPlayback::_flipY);
  }

 private:
  Ref<SkeletalData> _data;
  std::string _animationName;
  bool _loop = false;
  float _timeScale = 1.0f;
  bool _flipX = false;
  bool _flipY = false;
  std::shared_ptr<SkeletalState> _state;  // shared so that it outlives a call raising its events
  Ref<SkeletalData> _stateData;           // what the state was built from; it refers into it
  std::shared_ptr<SkeletalTrack> _namedEntry;  // what the animation name started
  std::unordered_map<InstanceId, std::pair<Ref<Material>, Ref<Material>>> _overrides;
};

}  // namespace engine
