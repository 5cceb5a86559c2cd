/*
 * Keeps a tree of volume groups in decibels and fades them between snapshots. TransitionTo hands a
 * snapshot to StartTransition, which notes a start and a target volume for each group; the audio
 * clock then calls AdvanceTransition every tick until the fade is done. The mixer owns its groups
 * and snapshots, which point back at it and must not be used once it is gone.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer& mixer, AudioMixerGroup* parent,
                                 float volumeDb)
    : Object(std::move(name)),
      _mixer(&mixer),
      _parent(parent),
      _defaultVolumeDb(volumeDb),
      _volumeDb(volumeDb) {}

// Decibels add up along the parents, which equals multiplying the gains: a group at -6 under a
// master at -14 makes -20 dB, a gain of 0.1.
float AudioMixerGroup::gain() const {
  float db = 0.0f;
  for (const AudioMixerGroup* group = this; group != nullptr; group = group->_parent)
    db += group->_volumeDb;
  return std::pow(10.0f, db / 20.0f);
}

std::string AudioMixerGroup::path() const {
  return _parent != nullptr ? _parent->path() + "/" + name() : name();
}

AudioMixerSnapshot::AudioMixerSnapshot(std::string name, AudioMixer& mixer)
    : Object(std::move(name)), _mixer(&mixer) {}

void AudioMixerSnapshot::SetGroupVolumeDb(const AudioMixerGroup& group, float db) {
  if (&group.mixer() != _mixer) return;  // a group of another mixer means nothing here
  _volumes[group.id()] = db;
}

// A group the snapshot does not list goes to its default volume, not to the one it has now.
float AudioMixerSnapshot::GroupVolumeDb(const AudioMixerGroup& group) const {
  const auto it = _volumes.find(group.id());
  return it != _volumes.end() ? it->second : group.defaultVolumeDb();
}

void AudioMixerSnapshot::TransitionTo(double seconds) { _mixer->StartTransition(*this, seconds); }

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
  _groups.push_back(
      std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", *this, nullptr, 0.0f)));
}

// The clock's list holds a raw pointer to a mixer in transition, which must go before the mixer
// does.
AudioMixer::~AudioMixer() { Audio::MixerLost(*this); }

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent, float volumeDb) {
  // A parent from another mixer is replaced by this mixer's master, so a chain of parents stays
  // inside one mixer.
  AudioMixerGroup* owner = &parent.mixer() == this ? &parent : &master();
  _groups.push_back(std::unique_ptr<AudioMixerGroup>(
      new AudioMixerGroup(std::move(name), *this, owner, volumeDb)));
  return *_groups.back();
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name) {
  _snapshots.push_back(
      std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(std::move(name), *this)));
  return *_snapshots.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : _groups) {
    if (group->name() == name) return group.get();
  }
  return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& snapshot : _snapshots) {
    if (snapshot->name() == name) return snapshot.get();
  }
  return nullptr;
}

void AudioMixer::StartTransition(AudioMixerSnapshot& snapshot, double seconds) {
  _current = &snapshot;
  _transition.from.resize(_groups.size());
  _transition.to.resize(_groups.size());
  for (std::size_t i = 0; i < _groups.size(); ++i) {
    // Starts from the volumes as they stand, so a fade begun in the middle of another does not
    // jump.
    _transition.from[i] = _groups[i]->volumeDb();
    _transition.to[i] = snapshot.GroupVolumeDb(*_groups[i]);
  }
  _transition.elapsed = 0.0;
  _transition.duration = seconds;
  // Written as a negation so that NaN is applied at once too; it also keeps a zero duration out of
  // the division in AdvanceTransition.
  if (!(seconds > 0.0)) {
    ApplyTransition(1.0);
    _transition.active = false;
    return;
  }
  _transition.active = true;
  Audio::MixerTransitionStarted(*this);
}

void AudioMixer::AdvanceTransition(double unscaledDelta) {
  if (!_transition.active) return;
  _transition.elapsed += unscaledDelta;
  const double fraction = std::min(1.0, _transition.elapsed / _transition.duration);
  ApplyTransition(fraction);
  // Summed ticks can end a hair short of the duration, as ten steps of 0.1 do for 1.0, so a small
  // tolerance ends the fade.
  if (fraction >= 1.0 - 1e-9) {
    ApplyTransition(1.0);
    _transition.active = false;
  }
}

void AudioMixer::ApplyTransition(double fraction) {
  // Groups added since the transition began have no entry and keep their volume. The fade is
  // linear in decibels: from 0 to -80, a fraction of 0.25 gives -20.
  const std::size_t count = std::min(_groups.size(), _transition.from.size());
  for (std::size_t i = 0; i < count; ++i) {
    const float from = _transition.from[i];
    const float to = _transition.to[i];
    _groups[i]->SetVolumeDb(from + (to - from) * static_cast<float>(fraction));
  }
}

}  // namespace engine
