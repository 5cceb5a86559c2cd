// The game's shared windows and loading screens as a child meets them: the project context of
// content/game in a window on an X display (a private Xvfb when the test has none), each step
// judged on the picture the window shows, and a tap on an answer pushed through SDL. Set
// TUFFIN_UI_CAPTURE to a folder to keep every picture looked at as a PNG.

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/di/scopes.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/texture2d.h"
#include "engine/input/event_system.h"
#include "engine/present/window.h"
#include "engine/testing/leak_checked.h"
#include "engine/testing/virtual_display.h"
#include "framework/async/promise.h"
#include "shell/loading/loading_screen.h"
#include "shell/loading/progressored_loading_screen.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/windows/message_window.h"
#include "shell/windows/modal_window.h"

namespace TuffinWickley::Shell {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Rgb {
  int r, g, b;
};

// Where things are, as fractions of the screen from its lower left corner (the content lays its
// screens out on 1920 x 1080 and the canvases scale it to the screen).
struct Spot {
  float x, y;
};
constexpr Spot kBackdrop{0.1f, 0.9f};  // outside every window
constexpr Spot kPanel{0.25f, 0.75f};   // inside a window's panel, clear of its texts
constexpr Spot kFirstAnswer{0.432f, 0.32f};
constexpr Spot kSecondAnswer{0.568f, 0.32f};
constexpr Spot kMorphs[] = {{0.396f, 0.3f}, {0.5f, 0.3f}, {0.604f, 0.3f}};

class GameScreensWindowTest : public testing::ShellTestEngine {
 protected:
  GameScreensWindowTest() {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(ENGINE_TESTING_LEAK_CHECKED)
    // As the engine's own window tests: SDL's software renderer under the leak checker, whose
    // reports cannot name what Mesa's unloaded GL drivers leave.
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
#endif
  }

  void SetUp() override {
    ShellTestEngine::SetUp();
    if (!_display.available()) GTEST_SKIP() << "No X display for the window: " << _display.reason();
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::Injection::ProjectContainer();  // makes the project context with its shared screens
    // A scene behind the shared screens: a sky-blue camera and the event system taps go through.
    auto& camera = engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color(0.35f, 0.6f, 0.85f, 1.0f));
    engine::SceneObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    ASSERT_TRUE(engine::Window::Install(engine(), options));
    Step();
  }

  template <class T>
  static T& Shared(std::string_view name) {
    engine::SceneObject* object = FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
  }

  // What the window shows now; kept as "<name>.png" when TUFFIN_UI_CAPTURE is set.
  engine::WindowPicture Look(const std::string& name) {
    std::optional<engine::WindowPicture> shown = engine::Window::PresentAndRead();
    EXPECT_TRUE(shown.has_value());
    if (!shown) return {};
    EXPECT_EQ(shown->width, kWidth);
    EXPECT_EQ(shown->height, kHeight);
    if (const char* folder = std::getenv("TUFFIN_UI_CAPTURE")) {
      engine::Texture2D picture(shown->width, shown->height);
      for (int y = 0; y < shown->height; ++y) {
        for (int x = 0; x < shown->width; ++x) {
          const Rgb pixel = At(*shown, x, y);
          // Textures count their rows upwards, the window's picture downwards.
          picture.SetPixel(x, shown->height - 1 - y,
                           engine::Color(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f));
        }
      }
      const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
      std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return *shown;
  }

  static Rgb At(const engine::WindowPicture& shown, int x, int y) {
    const std::uint8_t* p = &shown.rgba[(static_cast<std::size_t>(y) * shown.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static Rgb At(const engine::WindowPicture& shown, Spot spot) {
    const auto [x, y] = WindowPoint(spot);
    return At(shown, x, y);
  }
  static std::pair<int, int> WindowPoint(Spot spot) {
    return {static_cast<int>(spot.x * kWidth), static_cast<int>((1.0f - spot.y) * kHeight)};
  }
  static bool Near(Rgb got, Rgb want) {
    return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
           std::abs(got.b - want.b) <= 8;
  }

  // Dark (text) pixels across the panel's width in the band of a label centred at height `y`.
  static int TextPixels(const engine::WindowPicture& shown, float y) {
    int dark = 0;
    const int top = static_cast<int>((1.0f - y - 0.025f) * kHeight);
    const int bottom = static_cast<int>((1.0f - y + 0.025f) * kHeight);
    for (int row = top; row < bottom; ++row) {
      for (int x = static_cast<int>(0.26f * kWidth); x < static_cast<int>(0.74f * kWidth); ++x) {
        const Rgb pixel = At(shown, x, row);
        if (pixel.r < 120 && pixel.g < 120 && pixel.b < 150) ++dark;
      }
    }
    return dark;
  }

  static void Tap(Spot spot) {
    const auto [x, y] = WindowPoint(spot);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = engine::Window::sdlWindowId();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
      ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
  }

  static constexpr Rgb kSky{89, 153, 217};
  static constexpr Rgb kPanelWhite{247, 250, 253};  // 95 % white over the sky
  static constexpr Rgb kCurtain{250, 217, 115};
  static constexpr Rgb kGreenAnswer{115, 204, 102};
  static constexpr Rgb kRedAnswer{230, 115, 102};
  static constexpr Rgb kMorph{140, 204, 77};

 private:
  engine::testing::VirtualDisplay _display{kWidth, kHeight};
};

TEST_F(GameScreensWindowTest, TheModalWindowAsksAndATapOnAnAnswerTellsAndClosesIt) {
  auto& modal = Shared<UI::Windows::ModalWindow>("ModalWindow");
  EXPECT_TRUE(Near(At(Look("modal_0_before"), kPanel), kSky)) << "hidden until shown";

  std::vector<std::string> heard;
  modal.OnFirstButtonClicked += engine::Lambda([&] { heard.push_back("first"); });
  modal.OnSecondButtonClicked += engine::Lambda([&] { heard.push_back("second"); });
  bool shown = false;
  modal.OnShowingFinished += engine::Lambda([&] { shown = true; });
  modal.UpdateView({"Shall we play?"});
  modal.Show();
  ASSERT_TRUE(StepUntil([&] { return shown; }, 60));
  const engine::WindowPicture asking = Look("modal_1_shown");
  EXPECT_TRUE(Near(At(asking, kPanel), kPanelWhite)) << "the panel over the sky";
  EXPECT_TRUE(Near(At(asking, kFirstAnswer), kGreenAnswer));
  EXPECT_TRUE(Near(At(asking, kSecondAnswer), kRedAnswer));
  EXPECT_TRUE(Near(At(asking, kBackdrop), kSky)) << "the window covers only its panel";
  EXPECT_GT(TextPixels(asking, 0.555f), 200) << "the question is written on the panel";

  bool hidden = false;
  modal.OnHidingFinished += engine::Lambda([&] { hidden = true; });
  Tap(kSecondAnswer);
  ASSERT_TRUE(StepUntil([&] { return hidden; }, 60));
  EXPECT_EQ(heard, std::vector<std::string>{"second"});
  Step();
  EXPECT_TRUE(Near(At(Look("modal_2_answered"), kPanel), kSky)) << "the answer closed it";
  Tap(kFirstAnswer);
  Step(3);
  EXPECT_EQ(heard, std::vector<std::string>{"second"}) << "a closed window takes no tap";
}

TEST_F(GameScreensWindowTest, TheMessageWindowWritesItsTextsOnTheirLines) {
  auto& message = Shared<UI::Windows::MessageWindow>("MessageWindow");
  message.UpdateView({{"Well done!", "See you soon"}});
  message.Show();
  ASSERT_TRUE(StepUntil([&] { return message.IsShowed(); }, 10));
  StepSeconds(0.4);
  const engine::WindowPicture shown = Look("message_shown");
  EXPECT_GT(TextPixels(shown, 0.574f), 200) << "the first line";
  EXPECT_GT(TextPixels(shown, 0.5f), 200) << "the second line";
  EXPECT_EQ(TextPixels(shown, 0.426f), 0) << "the third line keeps its empty text";
}

TEST_F(GameScreensWindowTest,
       ALoadingScreenCoversEverythingAndTheProgressScreenBringsItsCreatures) {
  using Zarn::Core::Asyncs::Promise;
  auto& modal = Shared<UI::Windows::ModalWindow>("ModalWindow");
  modal.UpdateView({"Shall we play?"});
  modal.Show(true);
  Step(2);
  ASSERT_TRUE(Near(At(Look("loading_0_window"), kFirstAnswer), kGreenAnswer));

  auto& cover = Shared<UI::Loading::LoadingScreen>("DefaultLoadingScreen");
  const Promise<> covered = cover.Show();
  ASSERT_TRUE(StepUntil([&] { return covered.IsCompleted(); }, 60));
  const engine::WindowPicture curtain = Look("loading_1_default_shown");
  for (Spot spot : {kBackdrop, kPanel, kFirstAnswer, Spot{0.5f, 0.5f}, Spot{0.99f, 0.01f}}) {
    EXPECT_TRUE(Near(At(curtain, spot), kCurtain)) << spot.x << ", " << spot.y;
  }
  const Promise<> uncovered = cover.Hide();
  ASSERT_TRUE(StepUntil([&] { return uncovered.IsCompleted(); }, 120));
  Step();
  EXPECT_TRUE(Near(At(Look("loading_2_default_hidden"), kFirstAnswer), kGreenAnswer))
      << "the window is there again";

  auto& progress = Shared<UI::Loading::ProgressoredLoadingScreen>("ProgressoredLoadingScreen");
  const Promise<> progressShown = progress.Show();
  progress.UpdateView(0.5f);
  // The curtain is up after its 0.3 s: one creature has come, the next is coming.
  ASSERT_TRUE(StepUntil([&] { return progressShown.IsCompleted(); }, 60));
  const engine::WindowPicture first = Look("loading_3_progress_first");
  EXPECT_TRUE(Near(At(first, kMorphs[0]), kMorph)) << "the first creature came";
  EXPECT_TRUE(Near(At(first, kMorphs[2]), kCurtain)) << "the last one not yet";
  ASSERT_TRUE(StepUntil([&] { return !progress.IsAnimating(); }, 120));
  const engine::WindowPicture all = Look("loading_4_progress_all");
  for (Spot spot : kMorphs) EXPECT_TRUE(Near(At(all, spot), kMorph)) << spot.x;
  EXPECT_TRUE(Near(At(all, kBackdrop), kCurtain));

  progress.Hide();
  StepSeconds(0.6);
  const engine::WindowPicture after = Look("loading_5_progress_hidden");
  EXPECT_TRUE(Near(At(after, kMorphs[1]), kPanelWhite)) << "the creatures went with the screen";
  EXPECT_TRUE(Near(At(after, kBackdrop), kSky));
  EXPECT_TRUE(Near(At(after, kFirstAnswer), kGreenAnswer));
}

}  // namespace
}  // namespace TuffinWickley::Shell
