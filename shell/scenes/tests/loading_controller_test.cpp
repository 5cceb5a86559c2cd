// Scene loads through the loading controller, over the game's loading screen controller: the
// order of a load's steps, its waits, the failures it goes on from, queued requests, the first
// scene of the run and a development start.

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/sample_types.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/loading/loading_screen.h"
#include "shell/scenes/loading_controller.h"
#include "shell/scenes/scene_controller_base.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/windows/window.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Controllers {
namespace {

using Journal = std::vector<std::string>;
using Zarn::Core::Asyncs::Promise;

// Notes a step; a step repeated frame after frame (a progress report) is noted once.
void Note(const std::string& step) {
  // The journal is shared by the whole program, so the components and the test bodies write to one
  // list. Only neighbouring repeats merge: A, A, B, A is kept as A, B, A.
  Journal& journal = engine::testing::SampleJournal();
  if (journal.empty() || journal.back() != step) journal.push_back(step);
}

// A window that records its asset calls under its object's name, so one type serves every window
// in the test scenes. Content sets `fail` to make its load throw.
class JournalWindow final : public UI::Windows::Window {
  ENGINE_COMPONENT(JournalWindow, "Test.JournalWindow");

 public:
  static void Describe(engine::TypeBuilder<JournalWindow>& b) {
    b.name(std::string(kEngineTypeName)).base<Window>().field("fail", &JournalWindow::fail);
  }
  JournalWindow() = default;
  JournalWindow(const JournalWindow& other) : Window(other), fail(other.fail) {}

  Promise<> LoadAssetsAsync() override {
    // Noted ahead of the throw, so a load that fails still shows in the journal. The co_return
    // below makes this a coroutine, which hands the exception to its promise.
    Note(name() + ".LoadAssets");
    if (fail) throw std::runtime_error("its lines are missing");
    co_return;
  }
  void ReleaseAssets() override { Note(name() + ".ReleaseAssets"); }

  bool fail = false;

 protected:
  void Awake() override {}  // shown by no one here: no animator or root needed
};

// The scene-side counterpart of JournalWindow. Its two fields come from the scene's JSON: `fail`
// breaks the asset load, `stopTime` stops scaled time at the end of the preparation.
class JournalSceneController final : public SceneControllerBase {
  ENGINE_COMPONENT(JournalSceneController, "Test.JournalSceneController");

 public:
  static void Describe(engine::TypeBuilder<JournalSceneController>& b) {
    b.name(std::string(kEngineTypeName))
        .base<SceneControllerBase>()
        .field("fail", &JournalSceneController::fail)
        .field("stopTime", &JournalSceneController::stopTime);
  }
  JournalSceneController() = default;
  JournalSceneController(const JournalSceneController& other)
      : SceneControllerBase(other), fail(other.fail), stopTime(other.stopTime) {}

  void Initialize() override {
    Note(name() + ".Initialize");
    // The time scale is global and outlives the scene, so a test that loads such a scene has to
    // set it back to 1.
    if (stopTime) engine::Time::SetTimeScale(0.0);
  }
  Promise<> LoadAssetsAsync() override {
    Note(name() + ".LoadAssets");
    if (fail) throw std::runtime_error("its picture is missing");
    co_return;
  }
  void ReleaseAssets() override { Note(name() + ".ReleaseAssets"); }

  bool fail = false;
  bool stopTime = false;  // the game paused once the scene is ready
};

// Show and Hide note the call and then run the real screen, so its shown state stays true to life.
// UpdateView and LoadingCompleted only note, and IsAnimating answers with a flag the test sets by
// hand.
class JournalScreen final : public UI::Loading::LoadingScreen {
  ENGINE_COMPONENT(JournalScreen, "Test.JournalScreen");

 public:
  static void Describe(engine::TypeBuilder<JournalScreen>& b) {
    b.name(std::string(kEngineTypeName)).base<LoadingScreen>();
  }
  JournalScreen() = default;
  JournalScreen(const JournalScreen& other) : LoadingScreen(other) {}

  bool IsAnimating() const override { return animating; }
  Promise<> Show() override {
    Note(name() + ".Show");
    return LoadingScreen::Show();
  }
  Promise<> Hide() override {
    Note(name() + ".Hide");
    return LoadingScreen::Hide();
  }
  // The progress value is left out of the note, which lets Note fold a run of reports into one
  // entry.
  void UpdateView(float) override { Note(name() + ".UpdateView"); }
  void LoadingCompleted() override { Note(name() + ".LoadingCompleted"); }

  bool animating = false;
};

// Builds the JSON of an object with one component. The texts go in unescaped, so a name must hold
// no quotes and `fields` must be a whole JSON object. Window("BareWindow") gives {"name":
// "BareWindow", "components": [{"type": "Test.JournalWindow", "fields": {}}]}.
std::string Object(const std::string& name, const std::string& type,
                   const std::string& fields = "{}") {
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "fields": )" +
         fields + "}]}";
}
std::string Window(const std::string& name, const std::string& fields = "{}") {
  return Object(name, "Test.JournalWindow", fields);
}
std::string Controller(const std::string& name, const std::string& fields = "{}") {
  return Object(name, "Test.JournalSceneController", fields);
}
std::string Inactive(const std::string& object) {
  // Drops the opening brace and puts "active" in front of the members, so the argument must begin
  // with its brace and have at least one member.
  return R"({"active": false, )" + object.substr(1);
}
std::string Screen(const std::string& name, int type) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/ScreenController"}}},
      {"type": "Test.JournalScreen", "fields": {"type": )" +
         std::to_string(type) + R"(}}], "children": [{"name": "Curtain", "active": false}]})";
}

// Each test may change `project` first, then calls Start, or opens the content itself for a
// development start, and drives the run frame by frame with Step. What happened is read from the
// journal and the logs.
class LoadingControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    // The journal types must be registered before a scene that names them is loaded; the scenes
    // written below refer to them by their "Test." names.
    engine::TypeRegistry& types = engine::ProgramTypes::Registry();
    types.Register<JournalWindow>();
    types.Register<JournalSceneController>();
    types.Register<JournalScreen>();
    // ContextWindow sits beside the screens in the project context, not in a scene, so it outlives
    // each scene change and turns up in the journal of every load.
    project.loadingScreens =
        Screen("Curtains", 0) + ", " + Screen("Letters", 3) + ", " + Window("ContextWindow");
    project.scenesConfigFields = R"({"_menuSceneReference": {"$asset": "scenes/menu"}})";
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/ScreenController");
    content.Entry("clips/line", "clips/line.clip.json", "AudioClip", R"({"length": 5})");
    content.Entry(
        "lines/line", "lines/line.asset.json", "Config",
        R"({"type": "Zarn.Audio.AudioConfig", "fields": {"clip": {"$asset": "clips/line"}}})");
    // Boot is the only build scene, hence the one StartFirstScene opens. Boot and Empty are plain
    // files without a catalog entry, while the scenes that Load asks for are entries with an
    // address.
    content.File("project.json", R"({"buildScenes": ["scenes/Boot.scene.json"]})");
    content.File("scenes/Boot.scene.json",
                 Scene({Window("BootWindow"), Controller("BootController")}));
    content.File("scenes/Empty.scene.json", R"({"objects": []})");
    SceneEntry("first", "First", {Window("FirstWindow"), Controller("FirstController")});
    // Inactive, and found all the same.
    SceneEntry("second", "Second",
               {Inactive(Window("SecondWindow")), Inactive(Controller("SecondController"))});
    SceneEntry("bare", "Bare", {Window("BareWindow")});
    SceneEntry("lonely", "Lonely", {Controller("LonelyController")});
    SceneEntry("paused", "Paused", {Controller("PausedController", R"({"stopTime": true})")});
    SceneEntry("held", "Held",
               {Controller("HeldController"),
                Object("Hold", "TuffinWickley.Shell.Testing.LoadingScreenHold")});
    SceneEntry("failing_window", "FailingWindow",
               {Window("BadWindow", R"({"fail": true})"), Window("GoodWindow"),
                Controller("FineController")});
    SceneEntry("failing_controller", "FailingController",
               {Controller("BadController", R"({"fail": true})")});
    SceneEntry("menu", "Menu", {Controller("MenuController")});
    // The entry is found but its component type is not registered, so the load fails on the
    // content and not on a missing address.
    content.Entry("scenes/broken", "scenes/Broken.scene.json", "Scene",
                  R"({"objects": [{"name": "X", "components": [{"type": "Test.Unknown"}]}]})");
  }

  static std::string Scene(const std::vector<std::string>& objects) {
    std::string text = R"({"objects": [)";
    for (const std::string& object : objects) {
      // The text ends in '[' only before the first object, so the comma goes between objects and
      // an empty list gives {"objects": []}.
      if (text.back() != '[') text += ", ";
      text += object;
    }
    return text + "]}";
  }
  void SceneEntry(const std::string& address, const std::string& name,
                  const std::vector<std::string>& objects) {
    // The address and the scene's name differ on purpose: SceneEntry("failing_window",
    // "FailingWindow", ...) is loaded as scenes/failing_window but reports itself as
    // "FailingWindow", the name the journal and GetActiveScene show.
    content.Entry("scenes/" + address, "scenes/" + name + ".scene.json", "Scene", Scene(objects));
  }

  // Opens the content and starts the run in the first scene, the journal noting every scene
  // loaded and every load started.
  void Start() {
    // Writes `project` out as it is now, so a test that changes its fields has to do so before
    // calling Start.
    project.WriteTo(content);
    ASSERT_TRUE(content.Open());
    // Added before the first scene starts so that "loaded Boot" is noted too.
    engine::SceneManager::sceneLoaded() += engine::Lambda(
        [](engine::Scene& scene, engine::LoadSceneMode) { Note("loaded " + scene.name()); });
    engine::SceneManager::StartFirstScene();
    Step(2);
    ASSERT_NE(Loading(), nullptr);
    // The controller exists only once the run has started, so this handler comes after the first
    // frames.
    Loading()->OnSceneLoadingStarted += engine::Lambda([] { Note("loading started"); });
  }

  static LoadingController* Loading() {
    // Looked up by name at each call, not kept, and null until the object exists. Load and
    // FinishLoad use the result unchecked, so they need a started run.
    engine::SceneObject* object = FindObject("LoadingController");
    return object != nullptr ? object->GetComponent<LoadingController>() : nullptr;
  }
  static JournalScreen& ScreenNamed(const char* name) {
    // Both the object and its component must exist; an unknown name would dereference null.
    return *FindObject(name)->GetComponent<JournalScreen>();
  }
  static void Load(const std::string& address) {
    // Only makes the request; the load moves on with the frames the test steps afterwards.
    Loading()->LoadScene(engine::AssetReference("scenes/" + address));
  }
  static bool Noted(const std::string& step) {
    // Searches everything since the journal was last cleared, so a step left by an earlier load
    // counts as noted. Tests that load more than once clear the journal between loads.
    const Journal& journal = engine::testing::SampleJournal();
    return std::find(journal.begin(), journal.end(), step) != journal.end();
  }
  // Steps until the load has ended; false when it has not within `frames`.
  bool FinishLoad(int frames = 600) {
    return StepUntil([] { return !Loading()->IsLoading(); }, frames);
  }
  // The frames from the moment `from` is noted (stepping to it) until `to` is.
  int FramesBetween(const std::string& from, const std::string& to) {
    // Gives 0 when both steps fall in the same frame, and 600 when `to` never comes, so a caller
    // expecting more than 600 frames needs its own loop.
    EXPECT_TRUE(StepUntil([&] { return Noted(from); }));
    int frames = 0;
    while (!Noted(to) && frames < 600) {
      Step();
      ++frames;
    }
    return frames;
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
};

TEST_F(LoadingControllerTest, ATwoSceneLoadFollowsItsStepsInOrder) {
  Start();
  EXPECT_EQ(engine::testing::SampleJournal(),
            (Journal{"loaded Boot", "BootWindow.LoadAssets", "ContextWindow.LoadAssets"}))
      << "the first scene's windows are prepared; its controller starts itself";
  // Drops the start of the run, leaving the two loads alone to be compared below.
  engine::testing::SampleJournal().clear();

  Load("first");
  ASSERT_TRUE(FinishLoad());
  Load("second");
  ASSERT_TRUE(FinishLoad());
  // The whole journal is compared, so an extra or missing step fails as well as a misplaced one.
  // Old windows and controllers release their assets under the shown screen, before the empty
  // scene replaces theirs; the new windows load before their controller does, and it initializes
  // last.
  EXPECT_EQ(
      engine::testing::SampleJournal(),
      (Journal{"loading started", "Curtains.Show", "BootWindow.ReleaseAssets",
               "ContextWindow.ReleaseAssets", "loaded Empty", "Curtains.UpdateView", "loaded First",
               "Curtains.LoadingCompleted", "FirstWindow.LoadAssets", "ContextWindow.LoadAssets",
               "FirstController.LoadAssets", "FirstController.Initialize", "Curtains.Hide",
               // the project context's window is released and loaded again each time
               "loading started", "Curtains.Show", "FirstWindow.ReleaseAssets",
               "ContextWindow.ReleaseAssets", "FirstController.ReleaseAssets", "loaded Empty",
               "Curtains.UpdateView", "loaded Second", "Curtains.LoadingCompleted",
               "SecondWindow.LoadAssets", "ContextWindow.LoadAssets", "SecondController.LoadAssets",
               "SecondController.Initialize", "Curtains.Hide"}));
  EXPECT_TRUE(Loading()->LoadingCompleted());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(LoadingControllerTest, TheScreenTypeAskedForCoversTheLoadAndTheEmptySceneWaitsForIt) {
  Start();
  engine::testing::SampleJournal().clear();
  Loading()->LoadScene(engine::AssetReference("scenes/first"),
                       UI::Loading::LoadingScreenType::Letters);
  EXPECT_FALSE(Loading()->LoadingCompleted());
  // Stops at the first frame in which the empty scene has loaded, so the next check sees the
  // screen's state at that moment and not later.
  EXPECT_TRUE(StepUntil([] { return Noted("loaded Empty"); }));
  EXPECT_TRUE(ScreenNamed("Letters").IsShowed()) << "the empty scene loads once it is shown";
  ASSERT_TRUE(FinishLoad());
  EXPECT_TRUE(Noted("Letters.Hide"));
  EXPECT_FALSE(Noted("Curtains.Show"));
}

TEST_F(LoadingControllerTest, TheVoiceStopsAsTheLoadStarts) {
  Start();
  auto line = engine::Assets::LoadAssetAsync<Zarn::Audio::AudioConfig>("lines/line");
  // One frame lets the asset load finish; the result is needed for playing the line.
  Step();
  ASSERT_TRUE(line.Result());
  engine::SceneObject& controller = *FindObject("AudioController");
  ASSERT_NE(controller.GetComponent<AudioControllerBase>()->PlayAsync(line.Result().get(), true),
            nullptr);
  Step();
  const engine::AudioSource& voice = *controller.GetComponent<engine::AudioSource>();
  ASSERT_TRUE(voice.isPlaying());
  Load("first");
  // No frame is stepped between the request and this check, which is what proves the stop happens
  // within the call.
  EXPECT_FALSE(voice.isPlaying()) << "stopped inside the call, before anything else";
  ASSERT_TRUE(FinishLoad());
  // Given back only after the scene load has ended, so the clip's handle is held for as long as
  // the test looks at the voice.
  engine::Assets::Release(line);
}

// The preparation of a scene whose assets load at once takes no frame; from its end to the hide
// there is the pause of real time and nothing more, for a scene without a controller, without
// windows of its own, or paused by its controller.
TEST_F(LoadingControllerTest, TheScreenHidesAfterThePauseOfRealTime) {
  struct Case {
    const char* scene;
    const char* ready;  // the last step of the preparation
  };
  Start();
  for (const Case& c :
       {Case{"bare", "ContextWindow.LoadAssets"}, Case{"lonely", "LonelyController.Initialize"},
        Case{"paused", "PausedController.Initialize"}}) {
    SCOPED_TRACE(c.scene);
    // Without this, "Curtains.LoadingCompleted" from the case before would already be noted and
    // the count would start too early.
    engine::testing::SampleJournal().clear();
    Load(c.scene);
    EXPECT_EQ(FramesBetween("Curtains.LoadingCompleted", c.ready), 0)
        << "assets that load at once keep no step waiting for a frame";
    // `c.ready` has just been noted, so counting starts at once. Half a second at 60 frames a
    // second is 30 frames, with up to two more for the frames on which the steps fall.
    const int frames = FramesBetween(c.ready, "Curtains.Hide");
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32) << "half a second at 60 frames a second, scaled time or not";
    ASSERT_TRUE(FinishLoad());
    // Undoes the zero scale PausedController sets, so no later code runs with time stopped.
    engine::Time::SetTimeScale(1.0);
  }
}

// A pause the content gets wrong is logged and bounded: the screen neither stays up for ever nor
// waits on a pause that cannot be.
struct PauseCase {
  // Spliced into the JSON as it stands, so it is text; the log prints the parsed number, which is
  // why 1e30 is matched as "1e+30".
  const char* interval;
  const char* logged;
  int fewestFrames;  // from the end of the preparation to the hide
  int mostFrames;
};
// Found by GoogleTest through the argument's type; it makes a failing case show its interval
// instead of raw bytes.
void PrintTo(const PauseCase& c, std::ostream* out) { *out << "_interval " << c.interval; }

class LoadingControllerPauseTest : public LoadingControllerTest,
                                   public ::testing::WithParamInterface<PauseCase> {};

TEST_P(LoadingControllerPauseTest, APauseOutsideItsBoundsIsLoggedAndBounded) {
  const PauseCase& c = GetParam();
  // Replaces the controller's whole field text, so the empty scene has to be given again beside
  // the interval. It must come before Start, which writes the project out.
  project.loadingControllerFields =
      std::string(R"({"_emptyScene": {"scenePath": "scenes/Empty.scene.json"}, "_interval": )") +
      c.interval + "}";
  Start();
  // The bad value is already reported before any load is asked for.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, c.logged));
  Load("lonely");
  ASSERT_TRUE(StepUntil([] { return Noted("LonelyController.Initialize"); }));
  int frames = 0;
  // Counted here and not with FramesBetween, whose limit of 600 would make a screen that never
  // hides look like a correct 10 second pause. The limit of 1000 leaves room for such a failure to
  // show.
  while (!Noted("Curtains.Hide") && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, c.fewestFrames);
  EXPECT_LE(frames, c.mostFrames);
  ASSERT_TRUE(FinishLoad());
}

// 10 s at 60 frames a second is 600 frames, plus two of slack; a pause bounded to 0 s hides within
// a frame.
INSTANTIATE_TEST_SUITE_P(
    OutOfBounds, LoadingControllerPauseTest,
    ::testing::Values(PauseCase{"1e30", "1e+30 s, is outside 0 to 10 s; 10 s is used", 600, 602},
                      PauseCase{"-3", "-3 s, is outside 0 to 10 s; 0 s is used", 0, 1}));

TEST_F(LoadingControllerTest, TheScreenStaysUpWhileTheSceneHoldsItOrTheScreenAnimates) {
  Start();
  JournalScreen& screen = ScreenNamed("Curtains");
  // Two things now hold the screen, this flag and the scene's hold object. They are lifted one at
  // a time to show that either is enough.
  screen.animating = true;
  Load("held");
  // 120 frames is two seconds, four times the usual pause, so the pause can't be what still keeps
  // the screen up.
  Step(120);
  EXPECT_FALSE(Noted("Curtains.Hide"));
  EXPECT_FALSE(Loading()->LoadingScreenCanBeHided());
  Loading()->SetLoadingScreenCanBeHided(true);
  Step(30);
  EXPECT_FALSE(Noted("Curtains.Hide")) << "the screen is still animating";
  screen.animating = false;
  // A single frame is enough because the pause is long over and both holds are gone.
  Step();
  EXPECT_TRUE(Noted("Curtains.Hide")) << "tested once a frame";
  EXPECT_TRUE(Loading()->IsLoading()) << "the routine ends a frame after the hide";
  Step();
  EXPECT_FALSE(Loading()->IsLoading());
}

// Each failure is logged, the screen still hides and the game is on a scene.
TEST_F(LoadingControllerTest, AFailedLoadIsLoggedAndTheScreenStillHides) {
  // `error` is a part of an expected log line, and `endsOn` is the name of the scene active when
  // the load has ended.
  struct Case {
    const char* scene;
    const char* error;
    const char* endsOn;
    std::vector<std::string> steps;  // also noted, in this order
  };
  // A failed asset load keeps the scene that was asked for, and one bad window stops neither the
  // next window nor the controller. Only a scene that can't be loaded sends the game to the menu.
  const Case cases[] = {
      {"failing_window",
       "'BadWindow' (id",
       "FailingWindow",
       {"BadWindow.LoadAssets", "GoodWindow.LoadAssets", "FineController.Initialize"}},
      {"failing_controller",
       "'BadController' (id",
       "FailingController",
       {"BadController.LoadAssets"}},
      {"nowhere",
       "scene 'scenes/nowhere' could not be loaded",
       "Menu",
       {"loaded Menu", "MenuController.Initialize"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    logs().Clear();
    engine::testing::SampleJournal().clear();
    Load(c.scene);
    ASSERT_TRUE(FinishLoad());
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, c.error));
    std::vector<std::string> seen;
    for (const std::string& step : engine::testing::SampleJournal()) {
      // Keeps just the listed steps, in journal order, so other steps are not judged; a listed
      // step noted twice would still make the lists differ.
      if (std::find(c.steps.begin(), c.steps.end(), step) != c.steps.end()) seen.push_back(step);
    }
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(engine::testing::SampleJournal().back(), "Curtains.Hide");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.endsOn);
  }
}

TEST_F(LoadingControllerTest, AMenuThatFailsTooIsLoggedAndNotTriedAgain) {
  // The menu is the fallback for a failed load, so pointing it at the broken scene makes the
  // fallback fail as well. Set before Start, which writes it out.
  project.scenesConfigFields = R"({"_menuSceneReference": {"$asset": "scenes/broken"}})";
  Start();
  struct Case {
    const char* scene;
    std::size_t errors;  // the scene manager's line and the controller's, for each scene tried
  };
  // "nowhere" fails and then the menu does: two scenes at two lines each, 4 errors. "broken" is
  // the menu itself and is not tried again: one scene, 2 errors.
  for (const Case& c : {Case{"nowhere", 4}, Case{"broken", 2}}) {
    SCOPED_TRACE(c.scene);
    logs().Clear();
    Load(c.scene);
    ASSERT_TRUE(FinishLoad());
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "the game stays on the empty scene"));
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "unknown type"));
    EXPECT_EQ(logs().Count(engine::LogLevel::Error), c.errors) << "the menu is tried once at most";
    EXPECT_EQ(engine::testing::SampleJournal().back(), "Curtains.Hide");
    // The empty scene was loaded ahead of the target, so it is what remains when nothing else can
    // be loaded.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Empty");
  }
}

TEST_F(LoadingControllerTest, ARequestMadeDuringALoadRunsAfterItTheLatestWinning) {
  Start();
  Load("first");
  // Puts the first load under way, so the two requests that follow have to wait.
  Step(5);
  Load("bare");
  Load("second");
  // One request waits at a time: "second" takes the place of "bare", which is therefore never
  // loaded.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "in place of 'scenes/bare'"));
  // Twice the usual limit, since two loads run. The controller has to count as loading from the
  // first through to the end of the queued one, or this would return with First still active.
  ASSERT_TRUE(FinishLoad(1200));
  EXPECT_FALSE(Noted("loaded Bare"));
  const Journal& journal = engine::testing::SampleJournal();
  // The search finds the earliest hide, the one that ends the first load.
  const auto firstHidden = std::find(journal.begin(), journal.end(), "Curtains.Hide");
  const auto secondStarted = std::find(journal.begin(), journal.end(), "loaded Second");
  EXPECT_LT(firstHidden, secondStarted) << "the first load ends before the next begins";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(LoadingControllerTest, ADevelopmentStartPreparesTheSceneBehindTheDefaultScreen) {
  // Start is not used here: it would open the Boot scene. Its handlers are missing too, so this
  // journal has no "loaded" or "loading started" entries.
  project.WriteTo(content);
  ASSERT_TRUE(content.Open());
  engine::SceneManager::StartInScene("scenes/First.scene.json");
  // The wait runs from the first progress report to the first window's load: 0.1 s at 60 frames a
  // second is 6 frames, with one more allowed.
  const int delay = FramesBetween("Curtains.UpdateView", "FirstWindow.LoadAssets");
  EXPECT_GE(delay, 6);
  EXPECT_LE(delay, 7) << "a tenth of a second at 60 frames a second";
  ASSERT_TRUE(StepUntil([] { return Noted("Curtains.Hide"); }));
  EXPECT_TRUE(engine::Application::inEditorMode());
  // The scene is already open, so nothing is released, no empty scene comes between, and
  // LoadingCompleted is not called on the screen.
  EXPECT_EQ(engine::testing::SampleJournal(),
            (Journal{"Curtains.Show", "Curtains.UpdateView", "FirstWindow.LoadAssets",
                     "ContextWindow.LoadAssets", "FirstController.LoadAssets",
                     "FirstController.Initialize", "Curtains.Hide"}));
}

TEST_F(LoadingControllerTest, ADevelopmentStartInASceneWithoutAControllerIsLeftAlone) {
  project.WriteTo(content);
  ASSERT_TRUE(content.Open());
  engine::SceneManager::StartInScene("scenes/Bare.scene.json");
  // One second, ten times the delay a development start takes before preparing a scene, so a late
  // preparation would be caught.
  Step(60);
  // Not even the project context's window is loaded, and no screen is shown.
  EXPECT_EQ(engine::testing::SampleJournal(), Journal{});
}

}  // namespace
}  // namespace TuffinWickley::Controllers
