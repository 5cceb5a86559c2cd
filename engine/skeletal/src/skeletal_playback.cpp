/*
 * Plays one named animation on track 0 of a SkeletalState and picks the material to draw with. The
 * setters store their values even while there is no state, and Initialize builds the state from
 * them; Update then moves it on by scaled time. _namedEntry remembers the entry started from the
 * stored name, as game code may put other entries on the same track.
 */
#include "engine/skeletal/skeletal_playback.h"

#include <stdexcept>

#include "engine/graphics/material.h"

namespace engine {

// Copies the settings but not the state or its entry, so a copy has nothing playing until
// Initialize runs on it.
SkeletalPlayback::SkeletalPlayback(const SkeletalPlayback& other)
    : _data(other._data),
      _animationName(other._animationName),
      _loop(other._loop),
      _timeScale(other._timeScale),
      _flipX(other._flipX),
      _flipY(other._flipY),
      _overrides(other._overrides) {}

SkeletalPlayback::~SkeletalPlayback() = default;

void SkeletalPlayback::SetAnimationName(std::string name) {
  if (name == _animationName) return;
  _animationName = std::move(name);
  if (!isValid()) return;  // Initialize plays it
  if (_animationName.empty()) {
    _state->ClearTrack(0);
    _namedEntry = nullptr;
  } else {
    _namedEntry = _state->SetAnimation(0, _animationName, _loop);
  }
  ViewChanged();
}

void SkeletalPlayback::SetLoop(bool loop) {
  _loop = loop;
  // The flag reaches the entry only while it is still current; an animation set or queued by other
  // code keeps its own loop flag.
  if (_namedEntry != nullptr && isValid() && _state->GetCurrent(0) == _namedEntry) {
    _namedEntry->loop = loop;
  }
}

void SkeletalPlayback::SetFlipX(bool flip) {
  _flipX = flip;
  ViewChanged();
}

void SkeletalPlayback::SetFlipY(bool flip) {
  _flipY = flip;
  ViewChanged();
}

void SkeletalPlayback::Initialize(bool overwrite) {
  if (isValid() && _stateData && !overwrite) return;
  _namedEntry = nullptr;
  // Lets go of the old state instead of resetting it. If a listener of that state called this, its
  // Drain still holds a reference until it returns.
  _state = nullptr;
  _stateData = _data;
  if (_data) {
    _state = std::make_shared<SkeletalState>(_data.get());
    if (!_animationName.empty()) _namedEntry = _state->SetAnimation(0, _animationName, _loop);
  }
  ViewChanged();
}

SkeletalState& SkeletalPlayback::state() {
  if (!isValid()) throw std::logic_error("the skeleton has no animation state: Initialize first");
  return *_state;
}

void SkeletalPlayback::Update(float dt) {
  // The state was built on a plain pointer to the data, so it has to go before its Update could
  // read that pointer.
  if (_state != nullptr && !_stateData) {  // its data was destroyed: nothing left to play
    _namedEntry = nullptr;
    _state = nullptr;
  }
  if (_state != nullptr) _state->Update(dt * _timeScale);
  ViewChanged();
}

void SkeletalPlayback::SetMaterialOverride(Material& original, Material* replacement) {
  if (replacement == nullptr) {
    _overrides.erase(original.id());
  } else {
    _overrides[original.id()] = {Ref<Material>(&original), Ref<Material>(replacement)};
  }
  ViewChanged();
}

Material* SkeletalPlayback::FindMaterialOverride(const Material& original) const {
  const auto found = _overrides.find(original.id());
  return found != _overrides.end() ? found->second.second.get() : nullptr;
}

void SkeletalPlayback::ClearMaterialOverrides() {
  _overrides.clear();
  ViewChanged();
}

Material* SkeletalPlayback::drawnMaterial() const {
  Material* primary = _data ? _data->primaryMaterial() : nullptr;
  if (primary == nullptr) return nullptr;
  // Only the primary material is looked up; without a replacement it is drawn itself.
  Material* replacement = FindMaterialOverride(*primary);
  return replacement != nullptr ? replacement : primary;
}

}  // namespace engine
