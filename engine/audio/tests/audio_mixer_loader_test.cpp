// Mixers as content: groups and snapshots loaded as the mixer's parts route sources and move
// their volumes; a file that breaks a rule is refused whole, naming the file and the place.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/platform/file.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// Turns decibels into a linear factor: -20 dB gives 0.1. Adding decibels multiplies factors, so
// groups along a path can be summed before the conversion.
float Gain(float db) { return std::pow(10.0f, db / 20.0f); }

// Voice is listed before its parent, so the file's order does not decide the tree.
constexpr const char* kMixer = R"({
  "groups": [{"name": "Voice", "parent": "Sounds", "volume": -6},
             {"name": "Sounds", "volume": -3},
             {"name": "Music", "parent": "Master"}],
  "snapshots": [{"name": "Normal"},
                {"name": "Muted", "volumes": [{"group": "Master", "volume": -80}]},
                {"name": "Quiet", "volumes": [{"group": "Voice", "volume": -20}]}]})";

using AudioMixerLoaderTest = testing::TestEngine;

// Follows one source through the mixer's life: routed by a prefab, moved by three snapshots, and
// left without its group once the mixer is unloaded.
TEST_F(AudioMixerLoaderTest, GroupsAndSnapshotsByAddressRouteASourceAndMoveItsVolume) {
  testing::ContentFolder content;
  content.Entry("audio/main", "audio/main.mixer.json", "AudioMixer", kMixer);
  // The part after # picks a group or snapshot inside the mixer's file, so the source is routed to
  // Voice by address alone.
  content.Entry("prefabs/speaker", "prefabs/speaker.prefab.json", "Template", R"({"objects": [{
      "components": [{"type": "Engine.AudioSource",
                      "fields": {"volume": 0.5, "output": {"$asset": "audio/main#Voice"},
                                 "playOnAwake": false}}]}]})");
  ASSERT_TRUE(content.Open());

  auto speaker = Assets::InstantiateAsync("prefabs/speaker");
  auto muted = Assets::LoadAssetAsync<AudioMixerSnapshot>("audio/main#Muted");
  auto quiet = Assets::LoadAssetAsync<AudioMixerSnapshot>("audio/main#Quiet");
  auto normal = Assets::LoadAssetAsync<AudioMixerSnapshot>("audio/main#Normal");
  auto master = Assets::LoadAssetAsync<AudioMixerGroup>("audio/main#Master");
  Step(2);
  ASSERT_TRUE(speaker.Result()) << speaker.error();
  // Everything below dereferences these results, so the test stops here if one is missing.
  ASSERT_TRUE(muted.Result() && quiet.Result() && normal.Result() && master.Result())
      << muted.error() << quiet.error() << normal.error() << master.error();

  const AudioSource& source = *speaker.Result()->GetComponent<AudioSource>();
  ASSERT_TRUE(source.output());
  const AudioMixerGroup& voice = *source.output();
  // Sounds names no parent in the file and so hangs from Master, which exists without being
  // listed.
  EXPECT_EQ(voice.path(), "Master/Sounds/Voice");
  EXPECT_EQ(&voice.mixer(), &master.Result()->mixer()) << "the parts are one mixer's";
  EXPECT_EQ(voice.mixer().name(), "main");
  // Voice at -6, Sounds at -3 and Master at 0 add up to -9 dB, a factor of about 0.355, which the
  // source's volume of 0.5 halves to about 0.177.
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f * Gain(-9.0f), 1e-6f);

  // A transition of 0 seconds has to take effect at once, as no step runs before the next check.
  muted.Result()->TransitionTo(0);
  // The tolerance is tighter here because the expected value is only about 0.000018. The -80 dB
  // adds to the path's -9 and does not replace it.
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f * Gain(-89.0f), 1e-7f) << "Master at -80 dB";
  quiet.Result()->TransitionTo(0);
  EXPECT_FLOAT_EQ(master.Result()->volumeDb(), 0.0f) << "a group a snapshot leaves out resets";
  // Quiet sets Voice to -20 while Sounds keeps the -3 from the file, giving -23 dB.
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f * Gain(-23.0f), 1e-6f);
  normal.Result()->TransitionTo(0);
  // Normal lists no volumes, so each group returns to the level its file gives it.
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f * Gain(-9.0f), 1e-6f);
  EXPECT_EQ(voice.mixer().currentSnapshot(), normal.Result());

  // The source's group goes with the mixer's asset.
  const Ref<AudioMixerGroup> output = source.output();
  // Everything that holds the mixer is let go before UnloadUnused runs. The local output reference
  // stays, which shows that such a reference does not keep the mixer loaded. The source and voice
  // references point into what is released here and must not be used from now on.
  Assets::Release(muted);
  Assets::Release(quiet);
  Assets::Release(normal);
  Assets::Release(master);
  Assets::ReleaseInstance(*speaker.Result());
  Step();
  Assets::UnloadUnused();
  Step(2);
  EXPECT_FALSE(Assets::IsLoaded("audio/main"));
  EXPECT_FALSE(output) << "a group of an unloaded mixer reads missing";
}

// One file that must be refused, with the text its error has to contain.
struct BadMixer {
  const char* name;
  std::string text;
  const char* error;  // after "bad.mixer.json: "
};

// Builds a file with the given number of groups, g0, g1 and so on. The names differ, so the count
// is the only rule it can break.
std::string ManyGroups(std::size_t count) {
  std::string text = R"({"groups": [)";
  for (std::size_t i = 0; i < count; ++i) {
    text += (i ? ", " : "") + std::string(R"({"name": "g)") + std::to_string(i) + "\"}";
  }
  return text + "]}";
}

TEST_F(AudioMixerLoaderTest, AFileThatBreaksARuleIsRefusedWholeNamingThePlace) {
  // Places in the messages count from 0. In the parent cycle A is sound, and B, C and D lead back
  // to B, so the error names B at index 1, the first listed in the ring. Groups and snapshots may
  // not share a name, as both are addressed by mixer and part name. The volumes 21 and -81 lie one
  // past either end of the range, and the last two cases go one over their limits.
  const std::vector<BadMixer> cases = {
      {"not JSON", "{\"groups\": [", ""},
      {"unknown key", R"({"groups": [{"name": "A", "volum": -3}]})", "groups[0]"},
      {"unknown top key", R"({"group": []})", "unknown field 'group'"},
      {"wrong shape", R"({"groups": {"name": "A"}})", "groups"},
      {"nameless group", R"({"groups": [{"volume": -3}]})", "groups[0].name: a name is needed"},
      {"missing parent", R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})",
       "groups[1].parent: no group 'C' in this mixer"},
      {"own parent", R"({"groups": [{"name": "A", "parent": "A"}]})",
       "groups[0].parent: 'A' is its own ancestor (a parent cycle)"},
      {"parent cycle",
       R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "D"},
                      {"name": "D", "parent": "B"}]})",
       "groups[1].parent: 'B' is its own ancestor (a parent cycle)"},
      {"master listed", R"({"groups": [{"name": "Master"}]})",
       "groups[0].name: 'Master' is the mixer's own group"},
      {"group named twice", R"({"groups": [{"name": "A"}, {"name": "A"}]})",
       "groups[1].name: 'A' is the name of groups[0] too"},
      {"snapshot named as a group", R"({"groups": [{"name": "A"}], "snapshots": [{"name": "A"}]})",
       "snapshots[0].name: 'A' is the name of groups[0] too"},
      {"loud group", R"({"groups": [{"name": "A", "volume": 21}]})",
       "groups[0].volume: 21.000000 dB is outside -80 .. 20 dB"},
      {"snapshot of an unknown group",
       R"({"snapshots": [{"name": "S", "volumes": [{"group": "Voice", "volume": 0}]}]})",
       "snapshots[0].volumes[0].group: no group 'Voice' in this mixer"},
      {"group listed twice in a snapshot",
       R"({"snapshots": [{"name": "S", "volumes": [{"group": "Master"}, {"group": "Master"}]}]})",
       "snapshots[0].volumes[1].group: 'Master' is listed twice"},
      {"quiet snapshot",
       R"({"snapshots": [{"name": "S", "volumes": [{"group": "Master", "volume": -81}]}]})",
       "snapshots[0].volumes[0].volume: -81.000000 dB is outside -80 .. 20 dB"},
      {"too many groups", ManyGroups(kMaxMixerGroups + 1),
       "groups: 1025 groups, more than the 1024 a mixer may have"},
      {"over the content limit", std::string(content_limits::kMaxFileBytes + 1, ' '), ""},
  };
  // Taken before the loop, to show that refused files leave no groups behind, even when the fault
  // comes after valid entries.
  const std::size_t groupsBefore = EngineContext::Required().objects().LiveCount<AudioMixerGroup>();
  for (const BadMixer& bad : cases) {
    SCOPED_TRACE(bad.name);
    try {
      // Calls the reader directly, so the error arrives as an exception. Through Assets it would
      // sit in the load's handle.
      ReadAudioMixer(bad.text, "audio/bad.mixer.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& error) {
      const std::string message = error.what();
      // The path must come first, exactly as it was passed in.
      EXPECT_TRUE(message.starts_with("audio/bad.mixer.json: ")) << message;
      EXPECT_NE(message.find(bad.error), std::string::npos) << message;
    }
  }
  EXPECT_EQ(EngineContext::Required().objects().LiveCount<AudioMixerGroup>(), groupsBefore)
      << "nothing made";
  // Exactly 1024 groups still pass, so the limit itself is allowed. This stays after the count
  // above, as it makes groups of its own.
  EXPECT_NO_THROW(ReadAudioMixer(ManyGroups(kMaxMixerGroups), "audio/many.mixer.json"));
}

// The same kind of fault seen through the asset system, where it has to reach both the mixer's
// handle and the prefab that refers to one of its groups.
TEST_F(AudioMixerLoaderTest, ABadMixerFailsItsLoadAndWhatNamesIt) {
  testing::ContentFolder content;
  content.Entry("audio/bad", "audio/bad.mixer.json", "AudioMixer",
                R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})");
  content.Entry("prefabs/speaker", "prefabs/speaker.prefab.json", "Template", R"({"objects": [{
      "components": [{"type": "Engine.AudioSource",
                      "fields": {"output": {"$asset": "audio/bad#A"}}}]}]})");
  ASSERT_TRUE(content.Open());
  auto mixer = Assets::LoadAssetAsync<AudioMixer>("audio/bad");
  auto speaker = Assets::InstantiateAsync("prefabs/speaker");
  Step(2);
  // Checked first, so that a load still waiting is not mistaken for one that failed.
  ASSERT_TRUE(mixer.isDone() && speaker.isDone());
  EXPECT_FALSE(mixer.Result());
  // A and B are each other's parent, and the error names A because it is listed first.
  EXPECT_NE(mixer.error().find("audio/bad.mixer.json: groups[0].parent: 'A' is its own ancestor"),
            std::string::npos)
      << mixer.error();
  // The prefab must not come up with its output left empty.
  EXPECT_FALSE(speaker.Result()) << "what needs the mixer fails with it";
}

// Keeps the seed files in step with the reader's rules: a change that refuses a good seed, or
// accepts a bad one, shows up here.
TEST_F(AudioMixerLoaderTest, TheFuzzSeedsAreMixersOrRefusedOnPurpose) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_MIXER_CORPUS)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string text = File::ReadAllText(entry.path());
    // The file name states the expectation: a refused_ prefix means the reader must throw, and
    // without it the file must be accepted.
    if (name.starts_with("refused_")) {
      EXPECT_THROW(ReadAudioMixer(text, name), ContentError);
    } else {
      EXPECT_NO_THROW(ReadAudioMixer(text, name));
      ++seeds;
    }
  }
  // Only accepted seeds are counted, so an empty folder, or one with refused files alone, does not
  // pass.
  EXPECT_GE(seeds, 2);
}

}  // namespace
}  // namespace engine
