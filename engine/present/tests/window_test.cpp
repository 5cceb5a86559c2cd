// The window end to end on an X display (a private Xvfb when the test has none): what it shows,
// what its mouse, fingers, focus and close do to the engine. Events are pushed into SDL's queue,
// so they take the same way from SDL to the engine as the window system's own.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/platform/application.h"
#include "engine/present/real_time_loop.h"
#include "engine/present/window.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/leak_checked.h"
#include "engine/testing/test_engine.h"
#include "engine/testing/virtual_display.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

class AppEvents : public Behaviour {
  ENGINE_COMPONENT(AppEvents, "Engine.Tests.AppEvents");

 public:
  std::vector<std::string> heard;

 private:
  void OnAppFocus(bool focused) { heard.push_back(focused ? "focus" : "blur"); }
  void OnAppPause(bool paused) { heard.push_back(paused ? "pause" : "resume"); }
};

class WindowTest : public testing::TestEngine {
 protected:
  static constexpr int kScreenWidth = 320;
  static constexpr int kScreenHeight = 180;

  WindowTest() {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(ENGINE_TESTING_LEAK_CHECKED)
    // Mesa's GL drivers are unloaded before the leak checker looks and leave allocations it
    // cannot name; under it the window draws with SDL's software renderer on X alone. Other
    // builds keep the renderer SDL picks.
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
#endif
  }

  void SetUp() override {
    TestEngine::SetUp();
    if (!_display.available()) GTEST_SKIP() << "No X display for the window: " << _display.reason();
    Screen::SetResolution(kScreenWidth, kScreenHeight);
  }

  // A window of `width` x `height` on a scene of three squares; the middle one a button.
  void Open(int width, int height) {
    testing::CreatePointerScene(5.0f);
    auto& white = ObjectStore::Create<Texture2D>(1, 1);
    white.SetPixel(0, 0, Color::white);
    _square =
        &Sprite::Create(white, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f, 0, SpriteMeshType::FullRect);
    SceneObject& button = Square("Button", {0, 0}, Color(1.0f, 0.2f, 0.2f));
    Square("Left", {-5, 2}, Color(0.2f, 0.4f, 1.0f));
    Square("Right", {5, -2}, Color(0.2f, 0.9f, 0.3f));
    button.AddComponent<BoxCollider2D>();  // the button takes the pointer's click itself
    button.AddComponent<Button>().onClick() += Lambda([this] { ++_clicks; });
    _app = &SceneObject::Create("App").AddComponent<AppEvents>();

    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    ASSERT_TRUE(Window::Install(engine(), options));
    Step();
  }

  SceneObject& Square(const char* name, Vec2 at, Color color) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition({at.x, at.y, 0});
    object.transform().SetLocalScale({2, 2, 1});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(_square);
    renderer.SetColor(color);
    return object;
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = Window::sdlWindowId();
      event.motion.state = SDL_BUTTON_LMASK;
      event.motion.x = x;
      event.motion.y = y;
      return event;
    }
    event.button.windowID = Window::sdlWindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
  }

  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;  // fractions of the window
    event.tfinger.y = y;
    event.tfinger.windowID = Window::sdlWindowId();
    return event;
  }

  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = Window::sdlWindowId();
    event.window.event = what;
    return event;
  }

  // The window's picture against the headless frame, pixel for pixel inside `picture`, black
  // outside it.
  static void ExpectShowsTheFrame(const WindowPicture& shown, const PictureRect& picture) {
    const RenderTexture* frame = ScreenCapture::lastFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(picture.width, frame->width());
    ASSERT_EQ(picture.height, frame->height());
    const auto& bytes = frame->storage();
    int differing = 0;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const std::uint8_t* got = &shown.rgba[(static_cast<std::size_t>(y) * shown.width + x) * 4];
        const int fx = x - picture.x;
        const int fy = picture.height - 1 - (y - picture.y);  // the frame's rows run upwards
        const bool inside =
            fx >= 0 && fx < picture.width && y >= picture.y && y < picture.y + picture.height;
        const std::uint8_t black[4] = {0, 0, 0, 255};
        const std::uint8_t* want =
            inside ? &bytes[(static_cast<std::size_t>(fy) * frame->width() + fx) * 4] : black;
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
          if (++differing <= 5) {
            ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << int{got[0]} << ","
                          << int{got[1]} << "," << int{got[2]} << ", the frame has " << int{want[0]}
                          << "," << int{want[1]} << "," << int{want[2]};
          }
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }

  int _clicks = 0;
  AppEvents* _app = nullptr;

 private:
  testing::VirtualDisplay _display;
  Sprite* _square = nullptr;
};

TEST_F(WindowTest, TheWindowShowsTheHeadlessFrameAsItIs) {
  Open(kScreenWidth, kScreenHeight);
  EXPECT_TRUE(Window::isOpen());
  EXPECT_GE(Window::presentedCount(), 1u);
  EXPECT_TRUE(logs().Contains(LogLevel::Info, "The game shows in a window of 320 x 180 ("));
  const auto shown = Window::PresentAndRead();
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(shown->width, kScreenWidth);
  ASSERT_EQ(shown->height, kScreenHeight);
  EXPECT_EQ(Window::picture(), (PictureRect{0, 0, kScreenWidth, kScreenHeight}));
  ExpectShowsTheFrame(*shown, Window::picture());
}

TEST_F(WindowTest, AWiderWindowShowsTheFrameBetweenBlackBars) {
  Open(400, 180);
  EXPECT_EQ(Window::picture(), (PictureRect{40, 0, kScreenWidth, kScreenHeight}));
  const auto shown = Window::PresentAndRead();
  ASSERT_TRUE(shown.has_value());
  ExpectShowsTheFrame(*shown, Window::picture());
}

TEST_F(WindowTest, AFrameIsPresentedOnlyWhenItChanged) {
  Open(kScreenWidth, kScreenHeight);
  const std::uint64_t before = Window::presentedCount();
  Step(3);  // the cameras draw every frame
  EXPECT_EQ(Window::presentedCount(), before + 3);
  ScreenCapture::End();  // nothing draws the screen any more
  Step(3);
  EXPECT_EQ(Window::presentedCount(), before + 3);
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));  // but a window uncovered is drawn again
  Step();
  EXPECT_EQ(Window::presentedCount(), before + 4);
}

TEST_F(WindowTest, AClickOnTheButtonReachesItsClickEvent) {
  // Twice the screen's size between bars 80 pixels wide: the button, at the screen's centre, is
  // at the window's (400, 180), the blue square left of it at (240, 100).
  Open(800, 360);
  ASSERT_EQ(Window::picture(), (PictureRect{80, 0, 640, 360}));
  using Frames = std::vector<std::vector<SDL_Event>>;  // the events each frame takes
  struct Case {
    const char* what;
    Frames frames;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"mouse on the button",
       {{Mouse(SDL_MOUSEBUTTONDOWN, 400, 180)}, {Mouse(SDL_MOUSEBUTTONUP, 401, 181)}},
       1},
      {"press and release in one frame",
       {{Mouse(SDL_MOUSEBUTTONDOWN, 400, 180), Mouse(SDL_MOUSEBUTTONUP, 400, 180)}, {}},
       1},
      {"finger on the button",
       {{Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)}, {Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)}},
       1},
      {"mouse beside it",
       {{Mouse(SDL_MOUSEBUTTONDOWN, 240, 100)}, {Mouse(SDL_MOUSEBUTTONUP, 240, 100)}},
       0},
      {"pressed on it, dragged off and released",
       {{Mouse(SDL_MOUSEBUTTONDOWN, 400, 180)},
        {Mouse(SDL_MOUSEMOTION, 600, 300)},
        {Mouse(SDL_MOUSEBUTTONUP, 600, 300)}},
       0},
      {"pressed, then the window lost focus",
       {{Mouse(SDL_MOUSEBUTTONDOWN, 400, 180)},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Mouse(SDL_MOUSEBUTTONUP, 400, 180)}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _clicks = 0;
    for (const auto& frame : c.frames) {
      for (const SDL_Event& event : frame) Push(event);
      Step();
    }
    Step();
    EXPECT_EQ(_clicks, c.clicks);
  }
  EXPECT_EQ(logs().Count(LogLevel::Warning), 0u);
}

TEST_F(WindowTest, EachPointerTakesTheLowestFingerIdFreeAtItsScreenPoint) {
  Open(kScreenWidth, kScreenHeight);  // 1:1, so window and screen differ only in their y
  const auto touches = [] {
    std::vector<std::string> seen;
    for (const Touch& touch : Input::Touches()) {
      seen.push_back(std::to_string(touch.fingerId) + " at " +
                     std::to_string(static_cast<int>(touch.position.x * 10)) + "," +
                     std::to_string(static_cast<int>(touch.position.y * 10)));
    }
    return seen;
  };
  Push(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 200, 30));
  Push(Mouse(SDL_MOUSEMOTION, 210, 40));  // waits for the next frame: one change a frame
  Step();
  EXPECT_EQ(touches(), (std::vector<std::string>{"0 at 800,900", "1 at 2005,1495"}));
  Push(Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f));
  Push(Mouse(SDL_MOUSEMOTION, 5, 5));  // joins the waiting move: moves in a row become one
  Step();
  Push(Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f));  // the lifted finger's id is free again
  Step();
  EXPECT_EQ(touches(), (std::vector<std::string>{"1 at 55,1745", "0 at 2400,1350"}));
}

TEST_F(WindowTest, FocusAndMinimisingReachTheGameAsFocusAndPause) {
  Open(kScreenWidth, kScreenHeight);
  const std::vector<SDL_Event> events = {
      WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
      WindowEvent(SDL_WINDOWEVENT_MINIMIZED),  WindowEvent(SDL_WINDOWEVENT_RESTORED),
      WindowEvent(SDL_WINDOWEVENT_RESTORED),   WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)};
  for (const SDL_Event& event : events) Push(event);
  Step();
  // Each change once, however often the window repeats itself.
  EXPECT_EQ(_app->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(WindowTest, ClosingTheWindowPausesTheGameAndEndsTheLoop) {
  Open(kScreenWidth, kScreenHeight);
  RealTimeLoop loop(engine());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(loop.Run(6));
  // Frames wait for their time on the clock (a lower bound: a loaded machine can only add).
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * 1000 / 60));

  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_FALSE(loop.Run(-1));  // until the quit: the frame that takes the close is the last
  EXPECT_TRUE(Window::closed());
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(_app->heard, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_TRUE(logs().Contains(LogLevel::Info, "The window was closed"));
  EXPECT_FALSE(loop.Run(1));
}

TEST_F(WindowTest, SdlsQuitClosesTheWindowToo) {
  Open(kScreenWidth, kScreenHeight);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Step();
  EXPECT_TRUE(Window::closed());
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace engine
