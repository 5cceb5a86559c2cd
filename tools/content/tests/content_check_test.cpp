// The content check on a small content folder with a mounted one: every kind of dangling
// address is found, named with its file, and a folder that holds together passes.

#include "tools/content/content_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/localization.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"

namespace tuffin::content {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts from a content folder whose references all resolve and a second folder, mounted
// beside it, that holds the spoken lines and pictures the first one names. Check opens the one,
// mounts the other and searches what the engine then has open, so a test must finish changing
// files before it calls Check. The base content uses the different ways a file can name an
// address, and the broken content repeats most of them with a target that is not there.
class ContentCheckTest : public engine::testing::TestEngine {
 protected:
  // A content folder whose every address leads somewhere, and a folder made beside it.
  void SetUp() override {
    TestEngine::SetUp();
    content.File(
        "localization/languages.json",
        R"({"languages": [{"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"}]})");
    content.File("localization/terms.csv", "Key,en,ru\n");
    // Holds a plain address, a part of a picture, a group of a mixer and a reference by language.
    // "names" has the same key and value lists but its values are plain text, so its lack of "en"
    // must not be reported.
    content.Entry("configs/lines", "configs/lines.asset.json", "Config",
                  R"({"type": "Any.Lines", "fields": {"hello": {"$asset": "Voice/Hello_en"},
                      "letter": {"$asset": "pictures/A#A"}, "output": {"$asset": "audio/Main#Voice"},
                      "byLanguage": {"m_Keys": ["en", "ru"],
                                     "m_Values": [{"$asset": "Voice/Hello_en"}, {"$asset": "Voice/Hello_ru"}]},
                      "names": {"m_Keys": ["ru"], "m_Values": ["be"]}}})");
    content.Entry("prefabs/card", "prefabs/Card.prefab.json", "Template",
                  R"({"objects": [{"name": "Card", "components": [{"type": "Engine.SpriteRenderer",
                      "fields": {"sprite": {"$asset": "pictures/A#A"}}}]}]})");
    // The same template is named at the top and again among an object's children, so the search
    // has to go down into children.
    content.Entry(
        "scenes/menu", "scenes/Menu.scene.json", "Scene",
        R"({"objects": [{"prefab": "prefabs/card"}, {"name": "Holder", "children": [{"prefab": "prefabs/card"}]}]})");
    // A material names its texture as a bare string, without the "$asset" wrapper the configs use.
    content.Entry(
        "materials/card", "materials/card.material.json", "Material",
        R"({"shader": "Engine/Sprite", "textures": [{"name": "_MainTex", "texture": "pictures/A"}]})");
    // The group's name is what makes 'audio/Main#Voice' a valid address.
    content.Entry("audio/Main", "audio/Main.mixer.json", "AudioMixer",
                  R"({"groups": [{"name": "Voice"}], "snapshots": [{"name": "Normal"}]})");
    // An asset without parts: its plain address is good, and any '#' after it dangles.
    content.Entry("notes/readme", "notes/readme.txt", "Text", "No parts here.");
    // Written as a file only, with no address given to it here, though it names one itself.
    content.File(
        "resources/ProjectScope.prefab.json",
        R"({"objects": [{"name": "Root", "components": [{"type": "X.Holder", "fields": {"c": {"$asset": "configs/lines"}}}]}]})");
    // The config and the sound of a line are separate entries, so the chain from a config to its
    // clip can break at either step.
    made.File("catalog.json",
              R"({"Voice/Hello_en": {"file": "Voice/Hello_en.asset.json", "type": "Config"},
        "Voice/Hello_ru": {"file": "Voice/Hello_ru.asset.json", "type": "Config"},
        "Voice/Hello_en.wav": {"file": "Voice/Hello_en.wav", "type": "AudioClip"},
        "Voice/Hello_ru.wav": {"file": "Voice/Hello_ru.wav", "type": "AudioClip"},
        "pictures/A": {"file": "pictures/A.png", "type": "Texture"}})");
    made.File("Voice/Hello_en.asset.json",
              R"({"fields": {"clip": {"$asset": "Voice/Hello_en.wav"}}})");
    made.File("Voice/Hello_ru.asset.json",
              R"({"fields": {"clip": {"$asset": "Voice/Hello_ru.wav"}}})");
    // Four bytes are no playable sound, yet the content passes: for a clip the check needs the
    // file to be there, not to be readable.
    made.File("Voice/Hello_en.wav", "RIFF");
    made.File("Voice/Hello_ru.wav", "RIFF");
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture2D(1, 1));
    // The size is passed along because PNG data contains zero bytes, at which a plain C string
    // would end.
    made.File("pictures/A.png",
              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    // The sprite's name is the part after '#': 'pictures/A#A' is found through it, and
    // 'pictures/A#B' is not.
    made.File("pictures/A.png.meta.json", R"({"sprites": [{"name": "A", "rect": [0, 0, 1, 1]}]})");
    made.File("manifest.json", R"({"lines": {}, "files": []})");
  }

  // The content is opened before the other folder is mounted on it. Two languages must be known by
  // then, as references by language are judged against them. These are EXPECT and not ASSERT
  // because an ASSERT cannot leave a function that returns a value.
  std::vector<DanglingAddress> Check() {
    EXPECT_TRUE(content.Open());
    EXPECT_TRUE(engine::Assets::MountContent(made.root()));
    EXPECT_EQ(engine::Localization::languages().size(), 2u);
    return FindDanglingAddresses();
  }

  engine::testing::ContentFolder content;
  engine::testing::ContentFolder made;
};

// Shows that the base content gives no finding, so all that the next test finds comes from what it
// plants.
TEST_F(ContentCheckTest, ContentThatHoldsTogetherPasses) { EXPECT_THAT(Check(), IsEmpty()); }

TEST_F(ContentCheckTest, EveryDanglingAddressIsNamedWithItsFile) {
  // Planted: a line no catalog has, a sprite the picture lacks, a group the mixer lacks, a part
  // of what has none, a template that is not there, a material's missing texture, a reference
  // without "en" that misses a language, and a clip whose file is gone.
  content.Entry("configs/broken", "configs/broken.asset.json", "Config",
                R"({"type": "Any.Lines", "fields": {"hello": {"$asset": "Voice/Goodbye_en"},
                    "letter": {"$asset": "pictures/A#B"}, "output": {"$asset": "audio/Main#Music"},
                    "part": {"$asset": "notes/readme#x"},
                    "byLanguage": {"m_Keys": ["ru"], "m_Values": [{"$asset": "Voice/Hello_ru"}]}}})");
  // The missing template is named by a child, not by a top object, so it is found only by going
  // down the tree.
  content.Entry("prefabs/broken", "prefabs/Broken.prefab.json", "Template",
                R"({"objects": [{"name": "Broken", "children": [{"prefab": "prefabs/gone"}]}]})");
  content.Entry(
      "materials/broken", "materials/broken.material.json", "Material",
      R"({"shader": "Engine/Sprite", "textures": [{"name": "_MainTex", "texture": "pictures/gone"}]})");
  // The mounted catalog still lists the clip. The finding therefore names Hello_ru.asset.json, the
  // file that refers to it, and not the configs that refer to Hello_ru, whose own file is still
  // there.
  std::filesystem::remove(made.root() / "Voice/Hello_ru.wav");
  const std::vector<DanglingAddress> found = Check();
  std::vector<std::string> texts;
  for (const DanglingAddress& dangling : found) texts.push_back(dangling.Text());
  // The order is part of the check: by file, then by address, compared by character code. Capitals
  // sort before small letters, so Voice/ comes before configs/, and 'Voice/Goodbye_en' before
  // 'audio/Main#Music'.
  EXPECT_THAT(
      texts, ElementsAre("Voice/Hello_ru.asset.json: 'Voice/Hello_ru.wav': its file " +
                             (made.root() / "Voice/Hello_ru.wav").string() + " is missing",
                         "configs/broken.asset.json: 'Voice/Goodbye_en': no catalog entry has it",
                         "configs/broken.asset.json: 'audio/Main#Music': No asset at address "
                         "'audio/Main#Music': 'audio/Main' has no part named 'Music'",
                         "configs/broken.asset.json: 'en': a localized reference without \"en\" "
                         "has nothing for 'en'",
                         "configs/broken.asset.json: 'notes/readme#x': No asset at address "
                         "'notes/readme#x': 'notes/readme' has no part named 'x'",
                         "configs/broken.asset.json: 'pictures/A#B': No asset at address "
                         "'pictures/A#B': 'pictures/A' has no part named 'B'",
                         "materials/broken.material.json: 'pictures/gone': no catalog entry has it",
                         "prefabs/Broken.prefab.json: 'prefabs/gone': no catalog entry has it"));
}

}  // namespace
}  // namespace tuffin::content
