#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer& mixer, AudioMixerGroup* parent,
                                 float volumeDb)
    : Object(std::move(name)),
      mixer_(&mixer),
      parent_(parent),
      defaultVolumeDb_(volumeDb),
      volumeDb_(volumeDb) {}

float AudioMixerGroup::gain() const {
  float db = 0.0f;
  for (const AudioMixerGroup* group = this; group != nullptr; group = group->parent_)
    db += group->volumeDb_;
  return std::pow(10.0f, db / 20.0f);
}

std::string AudioMixerGroup::path() const {
  return parent_ != nullptr ? parent_->path() + "/" + name() : name();
}

AudioMixerSnapshot::AudioMixerSnapshot(std::string name, AudioMixer& mixer)
    : Object(std::move(name)), mixer_(&mixer) {}

void AudioMixerSnapshot::SetGroupVolumeDb(const AudioMixerGroup& group, float db) {
  if (&group.mixer() != mixer_) return;  // a group of another mixer means nothing here
  volumes_[group.id()] = db;
}

float AudioMixerSnapshot::GroupVolumeDb(const AudioMixerGroup& group) const {
  const auto it = volumes_.find(group.id());
  return it != volumes_.end() ? it->second : group.defaultVolumeDb();
}

void AudioMixerSnapshot::TransitionTo(double seconds) { mixer_->StartTransition(*this, seconds); }

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
  groups_.push_back(
      std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", *this, nullptr, 0.0f)));
}

AudioMixer::~AudioMixer() { Audio::MixerLost(*this); }

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent, float volumeDb) {
  AudioMixerGroup* owner = &parent.mixer() == this ? &parent : &master();
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(
      new AudioMixerGroup(std::move(name), *this, owner, volumeDb)));
  return *groups_.back();
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name) {
  snapshots_.push_back(
      std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(std::move(name), *this)));
  return *snapshots_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_) {
    if (group->name() == name) return group.get();
  }
  return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& snapshot : snapshots_) {
    if (snapshot->name() == name) return snapshot.get();
  }
  return nullptr;
}

void AudioMixer::StartTransition(AudioMixerSnapshot& snapshot, double seconds) {
  current_ = &snapshot;
  transition_.from.resize(groups_.size());
  transition_.to.resize(groups_.size());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    transition_.from[i] = groups_[i]->volumeDb();
    transition_.to[i] = snapshot.GroupVolumeDb(*groups_[i]);
  }
  transition_.elapsed = 0.0;
  transition_.duration = seconds;
  if (!(seconds > 0.0)) {
    ApplyTransition(1.0);
    transition_.active = false;
    return;
  }
  transition_.active = true;
  Audio::MixerTransitionStarted(*this);
}

void AudioMixer::AdvanceTransition(double unscaledDelta) {
  if (!transition_.active) return;
  transition_.elapsed += unscaledDelta;
  const double fraction = std::min(1.0, transition_.elapsed / transition_.duration);
  ApplyTransition(fraction);
  if (fraction >= 1.0 - 1e-9) {
    ApplyTransition(1.0);
    transition_.active = false;
  }
}

void AudioMixer::ApplyTransition(double fraction) {
  const std::size_t count = std::min(groups_.size(), transition_.from.size());
  for (std::size_t i = 0; i < count; ++i) {
    const float from = transition_.from[i];
    const float to = transition_.to[i];
    groups_[i]->SetVolumeDb(from + (to - from) * static_cast<float>(fraction));
  }
}

}  // namespace engine
