// Feeds arbitrary bytes to the mixer reader, as content gives it. Whatever the input it is refused
// with a ContentError naming the file, or it makes a mixer whose every group reaches the master
// group through its parents, whose names are unique and whose volumes, and the snapshots', lie in
// the mixer's range.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/content_error.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_loader.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"

namespace {

using engine::fuzz::Require;

constexpr std::size_t kMaxInput = 1 << 16;

bool InRange(float db) {
  return db >= engine::kMinMixerVolumeDb && db <= engine::kMaxMixerVolumeDb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine();
  (void)engine;
  if (size > kMaxInput) return 0;
  std::unique_ptr<engine::AudioMixer> mixer;
  try {
    mixer = engine::ReadAudioMixer(engine::fuzz::AsText(data, size), "audio/fuzz.mixer.json");
  } catch (const engine::ContentError& error) {
    Require(std::string_view(error.what()).starts_with("audio/fuzz.mixer.json: "));
    return 0;
  }
  Require(mixer->groups().size() <= engine::kMaxMixerGroups + 1);
  Require(mixer->snapshots().size() <= engine::kMaxMixerSnapshots);
  std::set<std::string, std::less<>> names;
  for (const auto& group : mixer->groups()) {
    Require(names.insert(group->name()).second);
    Require(&group->mixer() == mixer.get() && InRange(group->volumeDb()));
    std::size_t steps = 0;
    const engine::AudioMixerGroup* at = group.get();
    while (at->parent() != nullptr && steps <= mixer->groups().size()) {
      at = at->parent();
      ++steps;
    }
    Require(at == &mixer->master());
  }
  for (const auto& snapshot : mixer->snapshots()) {
    Require(names.insert(snapshot->name()).second);
    for (const auto& group : mixer->groups()) Require(InRange(snapshot->GroupVolumeDb(*group)));
  }
  return 0;
}
