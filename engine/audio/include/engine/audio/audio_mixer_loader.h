#pragma once

// Mixers as content (catalog type "AudioMixer"), *.mixer.json:
//   {"groups"?: [{"name": "Voice", "parent"?: "Master", "volume"?: 0}],
//    "snapshots"?: [{"name": "Muted", "volumes"?: [{"group": "Master", "volume": -80}]}]}
// The mixer makes its "Master" group itself; every listed group names its parent ("Master" when
// left out), which may be listed before or after it. Volumes are decibels in -80 .. 20; a snapshot
// gives the groups it lists those volumes and every other group its own. The groups, "Master"
// included, and the snapshots are the mixer's parts, loaded as "<mixer's address>#<name>", so
// the names of groups and snapshots are unique together.
//
// The file is outside input and is refused whole, with a ContentError naming the file and the
// place, when it is larger than content_limits::kMaxFileBytes, has an unknown key or a value of
// the wrong shape, lists more than kMaxMixerGroups groups or kMaxMixerSnapshots snapshots, names
// a parent or a group that is not in the mixer, has a parent cycle, repeats a name or gives a
// volume outside the range.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/reflect/type_builder.h"

namespace engine {

inline constexpr std::size_t kMaxMixerGroups = 1024;
inline constexpr std::size_t kMaxMixerSnapshots = 256;
inline constexpr float kMinMixerVolumeDb = -80.0f;
inline constexpr float kMaxMixerVolumeDb = 20.0f;

// The file's records, as read.
struct AudioMixerGroupRecord {
  std::string name;
  std::string parent;
  float volume = 0.0f;
  static void Describe(TypeBuilder<AudioMixerGroupRecord>& b);
};

struct AudioMixerVolumeRecord {
  std::string group;
  float volume = 0.0f;
  static void Describe(TypeBuilder<AudioMixerVolumeRecord>& b);
};

struct AudioMixerSnapshotRecord {
  std::string name;
  std::vector<AudioMixerVolumeRecord> volumes;
  static void Describe(TypeBuilder<AudioMixerSnapshotRecord>& b);
};

struct AudioMixerRecord {
  std::vector<AudioMixerGroupRecord> groups;
  std::vector<AudioMixerSnapshotRecord> snapshots;
  static void Describe(TypeBuilder<AudioMixerRecord>& b);
};

// Reads and checks the file; `fileName` names it in errors. Makes no engine object.
AudioMixerRecord ReadAudioMixerRecord(std::string_view json, std::string_view fileName);
// Makes the mixer of a checked record, named `name`.
std::unique_ptr<AudioMixer> MakeAudioMixer(const AudioMixerRecord& record, std::string name);
// Both, the mixer named after the file.
std::unique_ptr<AudioMixer> ReadAudioMixer(std::string_view json, std::string_view fileName);

// The "AudioMixer" loader (Audio::Install registers it).
void RegisterAudioMixerLoader();

}  // namespace engine
