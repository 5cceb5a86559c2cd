// The game's content as the game opens it, with its content cache mounted: nothing it names
// dangles, its spoken lines sound through the assets controller in each language, its pictures
// are what their descriptions draw, and a scene of them is kept as a screenshot to look at.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "engine/platform/file.h"
#include "engine/text/utf8.h"
#include "glyph_oracle.h"
#include "shell/assets/assets_controller.h"
#include "shell/assets/localized_audio_config_dictionary.h"
#include "shell/localization/localization_controller.h"
#include "shell/testing/shell_test_engine.h"
#include "toolkit/audio/audio_config.h"
#include "tools/content/content_check.h"
#include "tools/content/picture_description.h"

namespace tuffin::content {
namespace {

using TuffinWickley::Configs::Common::LocalizedAudioConfigDictionary;
using TuffinWickley::Controllers::LocalizationController;
using TuffinWickley::Controllers::Assets::AssetsController;

// Runs on the real content folder and its built cache, whose paths the build passes in as macros,
// so the build has to make the cache first. Tests get assets as plain pointers from Load, while
// the fixture keeps the handles behind them until TearDown; a pointer must not be used after that.
// What is loaded is then compared with its source: sounds with the length of their text, pictures
// with their descriptions, and a drawn frame with the pictures in it.
class GameVoiceAndPicturesTest : public TuffinWickley::Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE))
        << "the build makes the cache before this test";
  }

  // Loads as a plain Object, steps the engine until the load is done, and only then casts. An
  // asset of another type gives null, so callers check the pointer before using it. The handle
  // stays in `loads`, which keeps the asset held after the return.
  template <class T>
  T* Load(const std::string& address) {
    loads.push_back(engine::Assets::LoadAssetAsync(address));
    const auto& load = loads.back();
    EXPECT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_EQ(load.Status(), engine::LoadStatus::Succeeded) << address << ": " << load.error();
    return dynamic_cast<T*>(load.Result().get());
  }

  // The handles go back before the base class takes the engine down, because releasing them goes
  // through the engine's assets.
  void TearDown() override {
    for (const auto& load : loads) engine::Assets::Release(load);
    ShellTestEngine::TearDown();
  }

  std::vector<engine::LoadHandle<engine::Object>> loads;
};

TEST_F(GameVoiceAndPicturesTest, NoAddressTheContentNamesDangles) {
  // Gathered into one text, so that a failure shows all the dangling addresses at once and not
  // just the first.
  std::string listed;
  for (const DanglingAddress& dangling : FindDanglingAddresses()) listed += dangling.Text() + "\n";
  EXPECT_EQ(listed, "") << "dangling addresses:\n" << listed;
}

// Heard as a person hears it: sound in most of the clip, and about as long as its text.
void ExpectSpoken(const engine::AudioClip& clip, std::string_view text) {
  SCOPED_TRACE(std::string(clip.name()) + ": \"" + std::string(text) + "\"");
  ASSERT_NE(clip.samples(), nullptr) << "a clip from a WAV file, with its sound";
  const engine::AudioSamples& sound = *clip.samples();
  // Counted in values, so it is 20 ms for a clip of one channel: at 16000 Hz, 16000 / 50 = 320
  // values. What is left at the end, shorter than a window, is not counted.
  const std::size_t window = static_cast<std::size_t>(sound.frequency) / 50;  // 20 ms
  std::size_t loud = 0;
  std::size_t windows = 0;
  for (std::size_t start = 0; start + window <= sound.interleaved.size(); start += window) {
    double energy = 0.0;
    for (std::size_t i = start; i < start + window; ++i) {
      energy += double(sound.interleaved[i]) * sound.interleaved[i];
    }
    // The root mean square of the window, against about 1.5% of the full scale of 32768. The
    // comparison adds 1 for a window that is heard and 0 for a quiet one.
    loud += std::sqrt(energy / window) > 500.0;
    ++windows;
  }
  // More than 40% of the windows, in whole numbers: 41 of 100 gives 410 > 400 and passes, 40 of
  // 100 does not. A clip too short for one window gives 0 > 0 and fails.
  EXPECT_GT(loud * 10, windows * 4) << loud << " of " << windows << " windows are heard";
  // Counted in UTF-16 units and not in bytes: a Cyrillic letter takes two bytes in UTF-8 but one
  // unit here, so the same limits suit both languages.
  const double characters = static_cast<double>(engine::Utf16Length(text));
  EXPECT_GT(clip.length(), 0.04 * characters);
  // The fixed 0.8 s leaves room for very short texts: one letter may last up to 1.0 s, while ten
  // characters must last between 0.4 s and 2.8 s.
  EXPECT_LT(clip.length(), 0.2 * characters + 0.8);
}

TEST_F(GameVoiceAndPicturesTest, SpokenLinesLoadByTheirLocalizedAddressInEachLanguage) {
  auto& assets = engine::Injection::ProjectContainer().Resolve<AssetsController>();
  auto* names = Load<LocalizedAudioConfigDictionary>("configs/audio/LetterNames");
  ASSERT_NE(names, nullptr);
  // "a" is in both alphabets and "zh" in the Russian one only, so one request covers a letter that
  // is found and one that has no sound in the language.
  const std::vector<std::string> ids = {"a", "zh"};
  std::vector<const engine::AudioClip*> clips;
  for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"Русский", "ru"}}) {
    SCOPED_TRACE(code);
    // The language is set before the load, since the dictionary loads the clips of the language
    // that is current. The name goes to the controller; the code is what the asset names end in.
    LocalizationController::SetLanguage(language);
    const auto loading = names->LoadAssetsAsync(assets, ids);
    ASSERT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    Zarn::Audio::AudioConfig* letter = names->GetAudioConfig("a");
    ASSERT_NE(letter, nullptr);
    ASSERT_NE(letter->clip.get(), nullptr);
    EXPECT_EQ(letter->name(), std::string("A_") + code);
    ExpectSpoken(*letter->clip,
                 *LocalizationController::GetTermTranslation("Voice/Lady/Letters/A", false));
    clips.push_back(letter->clip.get());
    // Compares two truths: in English the letter must be missing, in Russian it must be there.
    EXPECT_EQ(names->GetAudioConfig("zh") != nullptr, std::string_view(code) == "ru")
        << "Zh is a Russian letter only";
  }
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_NE(clips[0], clips[1]) << "switching the language switches the clip";
  // Two different clips could still hold the same sound, so the samples are compared too.
  EXPECT_NE(clips[0]->samples()->interleaved, clips[1]->samples()->interleaved);
  names->ReleaseAssets(assets);
  StepSeconds(1.5);

  // The title character's longer lines, each as long as its text in its language.
  for (const char* code : {"en", "ru"}) {
    for (const char* term : {"Voice/Tuffin/Greeting/Hello", "Voice/Tuffin/Intro/Part3",
                             "Voice/Tuffin/Menu/Collections"}) {
      // These lines are loaded by their full address, language code included, so the current
      // language plays no part; by now it is Russian, and the English lines are checked all the
      // same.
      auto* line = Load<Zarn::Audio::AudioConfig>(std::string(term) + "_" + code);
      ASSERT_NE(line, nullptr);
      ASSERT_NE(line->clip.get(), nullptr);
      // The text comes from the content's table by term and code for the same reason, not from the
      // current translation.
      ExpectSpoken(*line->clip, *engine::Localization::contentTable()->Find(term, code));
    }
  }
}

// Reads the description from the content folder, not from the cache, so a test can compare the
// made picture with its source. A description that cannot be read fails the test and gives an
// empty one back, since an EXPECT does not stop the caller.
PictureDescription GameDescription(const std::string& address) {
  const std::string file = address + std::string(kPictureSuffix);
  std::string error;
  const auto picture = ReadPictureDescription(
      engine::File::ReadAllText(std::filesystem::path(TUFFIN_GAME_CONTENT) / file), file, error);
  EXPECT_TRUE(picture) << error;
  return picture.value_or(PictureDescription{});
}

// The picture a scene gets by address is the drawing its description says: the glyphs of the
// engine's font, pixel for pixel, with its sprite's size and pivot.
TEST_F(GameVoiceAndPicturesTest, LettersAndNumbersAreTheirOwnGlyphs) {
  // Takes in capital and small letters of both alphabets, a single digit, and 10, which needs two
  // glyphs.
  for (const char* address :
       {"pictures/letters/en/A", "pictures/letters/en/Q_small", "pictures/letters/ru/Zh",
        "pictures/letters/ru/Yo_small", "pictures/numbers/7", "pictures/numbers/10"}) {
    SCOPED_TRACE(address);
    auto* texture = Load<engine::Texture2D>(address);
    ASSERT_NE(texture, nullptr);
    // The answer is text about the first pixel that differs; an empty one means that the whole
    // picture matches.
    EXPECT_EQ(testing::FirstWrongGlyphPixel(GameDescription(address), *texture), "");
    const std::string name = std::filesystem::path(address).filename().string();
    auto* sprite = Load<engine::Sprite>(std::string(address) + "#" + name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 256, 256));
    // Half of 256 each way: the pivot is the middle of the picture.
    EXPECT_EQ(sprite->pivot(), engine::Vec2(128, 128));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
  }
}

TEST_F(GameVoiceAndPicturesTest, AWordPictureIsOnePerLanguageWithItsOwnWord) {
  const PictureDescription cat = GameDescription("pictures/words/Cat");
  auto* english = Load<engine::Texture2D>("pictures/words/Cat_en");
  auto* russian = Load<engine::Texture2D>("pictures/words/Cat_ru");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(russian, nullptr);
  ASSERT_TRUE(cat.label);
  // The label may reach at most one font size above its position. With a position of 30 and a size
  // of 40 the limit is 70: row 69 may differ between the languages, row 70 may not.
  const float labelTop = cat.label->at.y + cat.label->fontSize;
  int differing = 0;
  for (int y = 0; y < english->height(); ++y) {
    for (int x = 0; x < english->width(); ++x) {
      if (english->GetPixel(x, y) == russian->GetPixel(x, y)) continue;
      ++differing;
      ASSERT_LT(static_cast<float>(y), labelTop) << "only the label differs, at " << x << ", " << y;
    }
  }
  // A few differing pixels could come from almost the same drawing; this many mean that the words
  // themselves differ.
  EXPECT_GT(differing, 300);
  EXPECT_TRUE(testing::NearColor(english->GetPixel(2, english->height() - 3), cat.background));
  // The point has to lie inside the first shape of the cat as its description draws it, so a
  // redrawn cat may need another point here.
  EXPECT_TRUE(testing::NearColor(english->GetPixel(215, 180), cat.shapes[0].color))
      << "the body is the silhouette's colour";
}

// A scene of the game's pictures as a person sees it: kept in the build tree to look at.
TEST_F(GameVoiceAndPicturesTest, AScreenshotOfASceneWithPicturesIsKept) {
  constexpr float kCell = 1.28f;  // world units: 128 pixels on the 1920 x 1080 screen
  auto& eye = engine::SceneObject::Create("Camera");
  eye.transform().SetPosition({0, 0, -10});
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  // The size is half the height of the view: 10.8 units each way make 21.6 units over 1080 rows,
  // or 50 pixels a unit. A letter of 256 pixels at 100 a unit is 2.56 units wide and covers 128
  // pixels of the screen.
  camera.SetOrthographicSize(5.4f * 2.0f);  // 50 pixels a unit: pictures at half their size
  camera.SetBackgroundColor(engine::Color(0.93f, 0.93f, 0.9f, 1.0f));
  struct Placed {
    std::string address;
    engine::Vec3 at;
  };
  std::vector<Placed> placed;
  const auto row = [&](std::vector<std::string> addresses, float y, float step) {
    // The left edge of the view is at -19.2, half of 1920 / 50, and the first picture stands half
    // a step in from it. With a step of 2.56, fifteen pictures run from -17.92 to 17.92 and fill
    // the width exactly, so a longer row would run off the screen.
    float x = -9.6f * 2.0f + step / 2.0f;
    for (std::string& address : addresses) {
      placed.push_back({std::move(address), {x, y, 0}});
      x += step;
    }
  };
  std::vector<std::string> english;
  std::vector<std::string> russian;
  std::vector<std::string> numbers;
  for (char c = 'A'; c <= 'O'; ++c) english.push_back(std::string("pictures/letters/en/") + c);
  // Fifteen letters, as in the English row, to fill the width.
  for (const char* id :
       {"A", "B", "V", "G", "D", "Ye", "Yo", "Zh", "Z", "I", "Iy", "K", "L", "M", "N"}) {
    russian.push_back(std::string("pictures/letters/ru/") + id);
  }
  for (int n = 0; n <= 10; ++n) numbers.push_back("pictures/numbers/" + std::to_string(n));
  // Four small letters bring the eleven numbers up to a full row of fifteen.
  for (const char* small : {"A_small", "B_small", "C_small", "D_small"}) {
    numbers.push_back(std::string("pictures/letters/en/") + small);
  }
  row(english, 9.0f, 2 * kCell);
  row(russian, 9.0f - 2 * kCell, 2 * kCell);
  row(numbers, 9.0f - 4 * kCell, 2 * kCell);
  std::vector<std::string> words;
  for (const char* word :
       {"Cat", "Dog", "Fish", "Bird", "Sun", "Apple", "House", "Tree", "Car", "Ball"}) {
    words.push_back(std::string("pictures/words/") + word + "_en");
  }
  // The numbers row ends at 9.0 - 5 * kCell = 2.6, and half a word's cell below that puts the
  // middle at 0.68. Ten words of 3.84 units fill the 38.4 units of the width.
  row(words, 9.0f - 5 * kCell - 1.92f, 3 * kCell);
  // `row` takes its list by value, so the list can be emptied and filled again for the next row.
  words.clear();
  for (const char* word :
       {"Star", "Flower", "Mama", "Cat", "Dog", "Fish", "Bird", "Sun", "Apple", "House"}) {
    words.push_back(std::string("pictures/words/") + word + "_ru");
  }
  row(words, 9.0f - 5 * kCell - 1.92f - 3 * kCell, 3 * kCell);

  for (const Placed& picture : placed) {
    const std::string name = std::filesystem::path(picture.address).filename().string();
    // The sprite is a part of the picture, named after the last piece of its address:
    // 'pictures/words/Cat_en#Cat_en'. The fixture holds it for as long as the renderers draw it.
    auto* sprite = Load<engine::Sprite>(picture.address + "#" + name);
    ASSERT_NE(sprite, nullptr);
    auto& object = engine::SceneObject::Create(name);
    object.transform().SetPosition(picture.at);
    object.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
  }
  // Capturing starts before the step, because the step draws the frame that lastFrame then gives.
  // The checks below read that frame, so capturing ends only after them.
  engine::ScreenCapture::Begin();
  Step();
  const engine::RenderTexture* frame = engine::ScreenCapture::lastFrame();
  ASSERT_NE(frame, nullptr);
  const std::filesystem::path shot = std::filesystem::path(TUFFIN_ARTIFACTS) / "game_pictures.png";
  std::filesystem::create_directories(shot.parent_path());
  engine::File::WriteAllBytes(shot, engine::ImageCodec::EncodePng(*frame));
  std::printf("The screenshot of the game's pictures is %s\n", shot.c_str());

  // Where each picture stands, the screen shows its middle: the sun's yellow, the star's gold.
  const auto screen = [&](engine::Vec3 world) {
    // The world's origin is the middle of the screen, (960, 540), at 50 pixels a unit. The first
    // word of the upper row stands at (-17.28, 0.68), which is pixel (96, 574).
    return frame->GetPixel(static_cast<int>(std::lround(world.x * 50.0f + 960.0f)),
                           static_cast<int>(std::lround(world.y * 50.0f + 540.0f)));
  };
  for (const Placed& picture : placed) {
    if (picture.address.find("/words/") == std::string::npos) continue;
    auto* texture = Load<engine::Texture2D>(picture.address);
    ASSERT_NE(texture, nullptr);
    // The middle of the texture stands at the picture's position only if the sprite's pivot is its
    // middle, so a word picture with another pivot would fail here.
    const engine::Color middle = texture->GetPixel(texture->width() / 2, texture->height() / 2);
    const engine::Color shown = screen(picture.at);
    // At half size a screen pixel can mix several of the texture's, so each colour may be off by
    // 0.08, about 20 steps of 255.
    EXPECT_NEAR(shown.r, middle.r, 0.08f) << picture.address;
    EXPECT_NEAR(shown.g, middle.g, 0.08f) << picture.address;
    EXPECT_NEAR(shown.b, middle.b, 0.08f) << picture.address;
  }
  engine::ScreenCapture::End();
}

}  // namespace
}  // namespace tuffin::content
