// Sound assets and sound components as content: the registered types take their fields from
// content files.

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/audio_types.h"
#include "toolkit/audio/zarn_audio.h"
#include "toolkit/audio/zarn_audio_playlist.h"
#include "toolkit/audio/zarn_audio_source.h"
#include "toolkit/audio/zarn_audio_source_trigger.h"

namespace Zarn::Audio {
namespace {

class AudioContentTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // Done before a test opens its content, so that the type names in the entries can be resolved.
    RegisterToolkitAudioTypes(engine::ProgramTypes::Registry());
  }
  engine::testing::ContentFolder content;
};

// Writes a clip, two configs and a prefab with all four sound components as content, loads them,
// and checks the fields first on the assets and then on an instance of the prefab.
TEST_F(AudioContentTest, ConfigsAndComponentsTakeTheirFieldsFromContent) {
  // The fractions used here, such as 0.25 and 0.75, are exact in binary, so the checks below can
  // compare them with plain equality.
  content.Entry("sounds/brush", "sounds/brush.clip.json", "AudioClip", R"({"length": 0.25})");
  content.Entry("audio/brush", "audio/brush.asset.json", "Config", R"({
      "type": "Zarn.Audio.AudioConfig",
      "fields": {"clip": {"$asset": "sounds/brush"}, "volume": 0.75, "isLoop": true}})");
  content.Entry("audio/creation", "audio/creation.asset.json", "Config", R"({
      "type": "Zarn.Audio.AudioCreationConfig",
      "fields": {"postFix": "_sfx", "volume": 0.5, "isLoop": true, "ignoreFolder": true}})");
  // The _prototype value names the child by its id, 2, and the component wanted on it. The null in
  // _audioConfigs tests that an empty entry is accepted in a list of assets.
  content.Entry("prefabs/sounds", "prefabs/sounds.prefab.json", "Template", R"({"objects": [{
      "name": "Sounds",
      "components": [
        {"type": "Zarn.Audio.ZarnAudio", "fields": {"_prototype": {"$id": 2, "component": "Engine.AudioSource"}}},
        {"type": "Zarn.Audio.ZarnAudioPlaylist",
         "fields": {"_audioConfigs": [{"$asset": "audio/brush"}, null], "_playOnStart": true}},
        {"type": "Zarn.Audio.ZarnAudioSource",
         "fields": {"audioConfig": {"$asset": "audio/brush"}, "_playOnStart": true}},
        {"type": "Zarn.Audio.ZarnAudioSourceTrigger",
         "fields": {"_stopOnDisable": true, "_checkSceneObjectActive": true}}],
      "children": [{"id": 2, "name": "Voice", "active": false,
                    "components": [{"type": "Engine.AudioSource", "fields": {"playOnAwake": false}}]}]}]})");
  ASSERT_TRUE(content.Open());

  auto config = engine::Assets::LoadAssetAsync<AudioConfig>("audio/brush");
  auto creation = engine::Assets::LoadAssetAsync<AudioCreationConfig>("audio/creation");
  auto sounds = engine::Assets::LoadAssetAsync<engine::SceneObject>("prefabs/sounds");
  // The loads are asynchronous; their results are read only after this frame.
  Step();
  ASSERT_TRUE(config.Result()) << config.error();
  EXPECT_EQ(config.Result()->clip->name(), "brush");
  EXPECT_EQ(config.Result()->clip->length(), 0.25);
  EXPECT_EQ(config.Result()->volume, 0.75f);
  EXPECT_TRUE(config.Result()->isLoop);
  ASSERT_TRUE(creation.Result()) << creation.error();
  EXPECT_EQ(creation.Result()->postFix, "_sfx");
  EXPECT_TRUE(creation.Result()->ignoreFolder);
  ASSERT_TRUE(sounds.Result()) << sounds.error();

  engine::SceneObject& copy = engine::Instantiate(*sounds.Result());
  const engine::SceneObject& voice = copy.transform().GetChild(0).sceneObject();
  // The reference has to follow the copy: it must lead to the voice under the new object, not to
  // the one in the loaded prefab.
  EXPECT_EQ(copy.GetComponent<ZarnAudio>()->_prototype.get(),
            voice.GetComponent<engine::AudioSource>());
  const ZarnAudioPlaylist& playlist = *copy.GetComponent<ZarnAudioPlaylist>();
  // The null entry keeps its place, so the list has two elements and not one.
  ASSERT_EQ(playlist._audioConfigs.size(), 2u);
  // The same asset object is expected, not an equal copy; the sound source below refers to it too.
  EXPECT_EQ(playlist._audioConfigs[0], config.Result());
  EXPECT_FALSE(playlist._audioConfigs[1]);
  EXPECT_TRUE(playlist._playOnStart);
  EXPECT_EQ(copy.GetComponent<ZarnAudioSource>()->audioConfig, config.Result());
  const ZarnAudioSourceTrigger& trigger = *copy.GetComponent<ZarnAudioSourceTrigger>();
  EXPECT_TRUE(trigger._stopOnDisable);
  EXPECT_TRUE(trigger._checkSceneObjectActive);

  // Start runs in this frame. The playlist, the sound source and the trigger all work on the one
  // engine source of this object, so the check shows that it sounds, not which of them started it.
  Step();
  EXPECT_TRUE(copy.GetComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace Zarn::Audio
