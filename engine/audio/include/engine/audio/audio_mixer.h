#pragma once

// A mixer: a tree of groups, each with a volume in decibels, and snapshots that hold a volume for
// every group. Sources send their sound to a group (AudioSource::SetOutput); a group's gain is its
// own volume combined with its parents' up to the master group. Moving to a snapshot takes the
// given seconds of unscaled time, the volumes moving in a straight line in decibels; 0 is at once.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
 public:
  std::string_view typeName() const override { return "AudioMixerGroup"; }

  AudioMixer& mixer() const { return *_mixer; }
  AudioMixerGroup* parent() const { return _parent; }
  // The group's volume now (moved by snapshots), and the one it has when no snapshot says
  // otherwise.
  float volumeDb() const { return _volumeDb; }
  float defaultVolumeDb() const { return _defaultVolumeDb; }
  void SetVolumeDb(float db) { _volumeDb = db; }
  // The linear factor applied to sound sent here: this group's and every ancestor's volume.
  float gain() const;
  // "Master/Music/Speech": the names from the master group down.
  std::string path() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, AudioMixer& mixer, AudioMixerGroup* parent, float volumeDb);

  AudioMixer* _mixer;
  AudioMixerGroup* _parent;
  float _defaultVolumeDb;
  float _volumeDb;
};

class AudioMixerSnapshot final : public Object {
 public:
  std::string_view typeName() const override { return "AudioMixerSnapshot"; }

  AudioMixer& mixer() const { return *_mixer; }
  void SetGroupVolumeDb(const AudioMixerGroup& group, float db);
  // What the snapshot gives the group: its own value, or the group's default.
  float GroupVolumeDb(const AudioMixerGroup& group) const;

  // Moves the mixer to this snapshot over `seconds` of unscaled time (0 or less: now).
  void TransitionTo(double seconds);

 private:
  friend class AudioMixer;
  AudioMixerSnapshot(std::string name, AudioMixer& mixer);

  AudioMixer* _mixer;
  std::unordered_map<InstanceId, float> _volumes;
};

class AudioMixer final : public Object {
 public:
  // Made with its "Master" group at 0 dB.
  explicit AudioMixer(std::string name);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  std::string_view typeName() const override { return "AudioMixer"; }

  AudioMixerGroup& master() const { return *_groups.front(); }
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent, float volumeDb = 0.0f);
  AudioMixerSnapshot& AddSnapshot(std::string name);

  // Every group, the master first, in the order they were made; every snapshot, likewise.
  std::span<const std::unique_ptr<AudioMixerGroup>> groups() const { return _groups; }
  std::span<const std::unique_ptr<AudioMixerSnapshot>> snapshots() const { return _snapshots; }
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
  // The snapshot last moved to (none before the first transition).
  AudioMixerSnapshot* currentSnapshot() const { return _current; }
  bool isTransitioning() const { return _transition.active; }

  // The audio clock: moves a running transition on.
  void AdvanceTransition(double unscaledDelta);

 private:
  friend class AudioMixerSnapshot;
  void StartTransition(AudioMixerSnapshot& snapshot, double seconds);
  void ApplyTransition(double fraction);

  struct Transition {
    bool active = false;
    double duration = 0.0;
    double elapsed = 0.0;
    std::vector<float> from;  // per group, in group order
    std::vector<float> to;
  };

  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
  AudioMixerSnapshot* _current = nullptr;
  Transition _transition;
};

}  // namespace engine
