/*
 * Turns mixer files into mixers in two stages. ReadAudioMixerRecord parses the text into plain
 * records and has MixerCheck test names, volumes, parents and snapshots; MakeAudioMixer then
 * builds groups and snapshots from the record without checking again, so it must be given a record
 * that passed. For the asset system, PrepareMixer does the first stage and PreparedMixer::Build
 * the second, adding the groups and snapshots as the asset's parts.
 */
#include "engine/audio/audio_mixer_loader.h"

#include <map>
#include <string>
#include <utility>

#include "engine/assets/asset_loader.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"

namespace engine {
namespace {

constexpr std::string_view kMaster = "Master";
// Far above kMaxMixerGroups, so it cannot be mistaken for a place in the group list; it also ends
// the walk in Parents.
constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);  // the master group

std::string At(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// The checks of one file's record; each failure names the file and the place.
class MixerCheck {
 public:
  MixerCheck(const AudioMixerRecord& record, std::string fileName)
      : _record(record), _fileName(std::move(fileName)) {}

  // The counts come first, so the later loops run over a bounded number of entries. All group
  // names are gathered before Parents and Snapshot look them up, because a parent may be listed
  // after its child.
  void Run() {
    if (_record.groups.size() > kMaxMixerGroups) {
      Fail("groups", std::to_string(_record.groups.size()) + " groups, more than the " +
                         std::to_string(kMaxMixerGroups) + " a mixer may have");
    }
    if (_record.snapshots.size() > kMaxMixerSnapshots) {
      Fail("snapshots", std::to_string(_record.snapshots.size()) + " snapshots, more than the " +
                            std::to_string(kMaxMixerSnapshots) + " a mixer may have");
    }
    for (std::size_t i = 0; i < _record.groups.size(); ++i) {
      const AudioMixerGroupRecord& group = _record.groups[i];
      Name(group.name, At("groups", i));
      _groups.emplace(group.name, i);
      Volume(group.volume, At("groups", i) + ".volume");
    }
    for (std::size_t i = 0; i < _record.snapshots.size(); ++i) {
      Name(_record.snapshots[i].name, At("snapshots", i));
    }
    Parents();
    for (std::size_t i = 0; i < _record.snapshots.size(); ++i) Snapshot(i);
  }

 private:
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw ContentError(_fileName + ": " + place + ": " + what);
  }

  // Groups and snapshots share _names, since both become parts addressed by name alone. If
  // groups[0] and snapshots[1] are both \"Voice\", the failure is placed at snapshots[1].name and
  // points back to groups[0].
  void Name(const std::string& name, const std::string& place) {
    if (name.empty()) Fail(place + ".name", "a name is needed");
    if (name == kMaster) Fail(place + ".name", "'Master' is the mixer's own group");
    if (const auto [it, added] = _names.emplace(name, place); !added) {
      Fail(place + ".name", "'" + name + "' is the name of " + it->second + " too");
    }
  }

  void Volume(float volume, const std::string& place) const {
    // The range test is negated so that NaN, which fails every comparison, is refused too.
    if (!(volume >= kMinMixerVolumeDb && volume <= kMaxMixerVolumeDb)) {
      Fail(place, std::to_string(volume) + " dB is outside -80 .. 20 dB");
    }
  }

  // The group a name gives, kNoGroup for the master group; fails for a name of no group.
  std::size_t GroupNamed(const std::string& name, const std::string& place) const {
    // An empty name stands for a parent that was left out; Snapshot refuses empty names before it
    // calls this.
    if (name.empty() || name == kMaster) return kNoGroup;
    const auto found = _groups.find(name);
    if (found == _groups.end()) Fail(place, "no group '" + name + "' in this mixer");
    return found->second;
  }

  // Every parent exists and every chain of parents reaches the master group.
  void Parents() const {
    // Follows the parents from each group, marking the groups passed as InChain; meeting one of
    // those again is a cycle. With A under B and B under A, the walk from A marks A, then B, and
    // fails on coming back to A.
    enum class Seen : unsigned char { No, InChain, Reaches };
    std::vector<Seen> seen(_record.groups.size(), Seen::No);
    std::vector<std::size_t> chain;
    for (std::size_t start = 0; start < _record.groups.size(); ++start) {
      chain.clear();
      for (std::size_t at = start; at != kNoGroup && seen[at] != Seen::Reaches;) {
        if (seen[at] == Seen::InChain) {
          Fail(At("groups", at) + ".parent",
               "'" + _record.groups[at].name + "' is its own ancestor (a parent cycle)");
        }
        seen[at] = Seen::InChain;
        chain.push_back(at);
        at = GroupNamed(_record.groups[at].parent, At("groups", at) + ".parent");
      }
      // The walk got to the master or to a group known to reach it, so the whole chain does. Later
      // walks stop at these groups, and each group is followed only once.
      for (std::size_t link : chain) seen[link] = Seen::Reaches;
    }
  }

  void Snapshot(std::size_t index) const {
    const AudioMixerSnapshotRecord& snapshot = _record.snapshots[index];
    // Finds repeats within this snapshot only; other snapshots may list the same groups.
    std::map<std::string, std::size_t, std::less<>> listed;
    for (std::size_t i = 0; i < snapshot.volumes.size(); ++i) {
      const AudioMixerVolumeRecord& volume = snapshot.volumes[i];
      const std::string place = At(At("snapshots", index) + ".volumes", i);
      if (volume.group.empty()) Fail(place + ".group", "a group is needed");
      // Called for its check alone: it throws on an unknown name, and \"Master\" passes.
      GroupNamed(volume.group, place + ".group");
      if (!listed.emplace(volume.group, i).second) {
        Fail(place + ".group", "'" + volume.group + "' is listed twice");
      }
      Volume(volume.volume, place + ".volume");
    }
  }

  // Held by reference, so the record must outlive the check.
  const AudioMixerRecord& _record;
  std::string _fileName;
  std::map<std::string, std::string, std::less<>> _names;  // name -> place
  std::map<std::string, std::size_t, std::less<>> _groups;
};

// Makes group `index` after its ancestors; `made` holds the groups made so far.
AudioMixerGroup& MakeGroup(AudioMixer& mixer, const AudioMixerRecord& record,
                           const std::map<std::string, std::size_t, std::less<>>& byName,
                           std::vector<AudioMixerGroup*>& made, std::size_t index) {
  // Already made, either by the caller's loop or as the parent of an earlier group.
  if (made[index] != nullptr) return *made[index];
  const AudioMixerGroupRecord& group = record.groups[index];
  AudioMixerGroup* parent = &mixer.master();
  if (!group.parent.empty() && group.parent != kMaster) {
    // The name is looked up without a test, and the recursion ends only because there is no cycle;
    // Parents has made sure of both. For Music under Sound, with Music listed first, Sound is made
    // first, and the later call for Sound just returns it.
    parent = &MakeGroup(mixer, record, byName, made, byName.find(group.parent)->second);
  }
  made[index] = &mixer.AddGroup(group.name, *parent, group.volume);
  return *made[index];
}

class PreparedMixer final : public PreparedAsset {
 public:
  PreparedMixer(AudioMixerRecord record, std::string name)
      : _record(std::move(record)), _name(std::move(name)) {}

  // Works from the kept record without changing it, so each call makes a new mixer.
  LoadedAsset Build(const AssetResolver&) override {
    std::unique_ptr<AudioMixer> mixer = MakeAudioMixer(_record, _name);
    std::vector<Object*> parts;
    for (const auto& group : mixer->groups()) parts.push_back(group.get());
    for (const auto& snapshot : mixer->snapshots()) parts.push_back(snapshot.get());
    // The parts point at objects the mixer owns. Moving the unique_ptr does not move the mixer, so
    // the pointers gathered above stay valid.
    return LoadedAsset::WithInnerParts(std::move(mixer), parts);
  }

 private:
  AudioMixerRecord _record;
  std::string _name;
};

// All reading and checking happens here, so a bad file throws before there is anything to build.
std::unique_ptr<PreparedAsset> PrepareMixer(const AssetSource& source) {
  const std::string_view text(reinterpret_cast<const char*>(source.bytes.data()),
                              source.bytes.size());
  return std::make_unique<PreparedMixer>(ReadAudioMixerRecord(text, source.fileName),
                                         ContentStem(source.fileName));
}

}  // namespace

// The strings here and in the Describe functions below are the keys of the file; since unknown
// keys are refused, renaming one makes existing files fail to load.
void AudioMixerGroupRecord::Describe(TypeBuilder<AudioMixerGroupRecord>& b) {
  b.name("Engine.AudioMixerGroupRecord")
      .field("name", &AudioMixerGroupRecord::name)
      .field("parent", &AudioMixerGroupRecord::parent)
      .field("volume", &AudioMixerGroupRecord::volume);
}

void AudioMixerVolumeRecord::Describe(TypeBuilder<AudioMixerVolumeRecord>& b) {
  b.name("Engine.AudioMixerVolumeRecord")
      .field("group", &AudioMixerVolumeRecord::group)
      .field("volume", &AudioMixerVolumeRecord::volume);
}

void AudioMixerSnapshotRecord::Describe(TypeBuilder<AudioMixerSnapshotRecord>& b) {
  b.name("Engine.AudioMixerSnapshotRecord")
      .field("name", &AudioMixerSnapshotRecord::name)
      .field("volumes", &AudioMixerSnapshotRecord::volumes);
}

void AudioMixerRecord::Describe(TypeBuilder<AudioMixerRecord>& b) {
  b.name("Engine.AudioMixerRecord")
      .field("groups", &AudioMixerRecord::groups)
      .field("snapshots", &AudioMixerRecord::snapshots);
}

AudioMixerRecord ReadAudioMixerRecord(std::string_view json, std::string_view fileName) {
  const ContentDocument document = ContentDocument::Parse(json, std::string(fileName));
  AudioMixerRecord record;
  ContentReader::ReadRecord(document, &record, TypeInfoOf<AudioMixerRecord>());
  // The reader has settled keys and shapes by now; this tests what the values mean together, using
  // the document's name in errors.
  MixerCheck(record, document.fileName()).Run();
  return record;
}

// Groups are made before snapshots, because a snapshot stores its volumes by group and needs
// `made` to be full.
std::unique_ptr<AudioMixer> MakeAudioMixer(const AudioMixerRecord& record, std::string name) {
  auto mixer = std::make_unique<AudioMixer>(std::move(name));
  std::map<std::string, std::size_t, std::less<>> byName;
  for (std::size_t i = 0; i < record.groups.size(); ++i) byName.emplace(record.groups[i].name, i);
  std::vector<AudioMixerGroup*> made(record.groups.size(), nullptr);
  for (std::size_t i = 0; i < record.groups.size(); ++i) MakeGroup(*mixer, record, byName, made, i);
  for (const AudioMixerSnapshotRecord& snapshot : record.snapshots) {
    AudioMixerSnapshot& madeSnapshot = mixer->AddSnapshot(snapshot.name);
    for (const AudioMixerVolumeRecord& volume : snapshot.volumes) {
      const auto found = byName.find(volume.group);
      // In a checked record, the only listed name missing from byName is \"Master\", so a failed
      // lookup means the master group.
      madeSnapshot.SetGroupVolumeDb(found != byName.end() ? *made[found->second] : mixer->master(),
                                    volume.volume);
    }
  }
  return mixer;
}

std::unique_ptr<AudioMixer> ReadAudioMixer(std::string_view json, std::string_view fileName) {
  // Throws ContentError for a bad file and so does not return null.
  return MakeAudioMixer(ReadAudioMixerRecord(json, fileName), ContentStem(fileName));
}

void RegisterAudioMixerLoader() {
  Assets::RegisterLoader("AudioMixer", {".mixer.json"}, &PrepareMixer);
}

}  // namespace engine
