// The game's small helpers: waits over promises, random picks, paths, children, sprite fits,
// scroll jumps and the camera a canvas is given.

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/runtime/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/services/core/list_extension.h"
#include "shell/extensions/camera_auto_injector.h"
#include "shell/extensions/list_extension.h"
#include "shell/extensions/path_util.h"
#include "shell/extensions/promise_helper.h"
#include "shell/extensions/rect_extensions.h"
#include "shell/extensions/rect_helper.h"
#include "shell/extensions/scroll_rect_extension.h"
#include "shell/extensions/transform_extension.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley {
namespace {

using engine::Vec2;
using engine::Vec3;
using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::PromiseCompletionSource;

class ExtensionsTest : public Shell::testing::ShellTestEngine {};

TEST_F(ExtensionsTest, WaitAnyCompletesTheFrameAfterAnyPromiseFinishesWhateverItsOutcome) {
  const Promise<> done = Promise<>::Create();
  done.SetResult();
  // WaitAny checks its list before the first yield, so a promise that is already finished, here
  // the second one, completes it without a Step.
  EXPECT_TRUE(Helpers::PromiseHelper::WaitAny({Promise<>::Create(), done}).IsCompleted())
      << "a finished promise is seen at the call";

  // Pairs a label for the failure trace with one way of ending a promise. The lambdas below
  // capture nothing, so they convert to the plain function pointer.
  struct Case {
    const char* name;
    void (*finish)(const Promise<>&);
  };
  const Case cases[] = {
      {"completed", [](const Promise<>& p) { p.SetResult(); }},
      {"terminated", [](const Promise<>& p) { p.Terminate(); }},
      {"failed",
       [](const Promise<>& p) {
         p.SetException(std::make_exception_ptr(std::runtime_error("broken")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New promises for each case, since one that has ended cannot stand for a pending one in the
    // next round.
    const Promise<> first = Promise<>::Create();
    const Promise<> second = Promise<>::Create();
    const Promise<> any = Helpers::PromiseHelper::WaitAny({first, second});
    // Three frames with nothing finished show that the wait keeps yielding.
    Step(3);
    EXPECT_FALSE(any.IsCompleted());
    // The second promise is the one that ends, so the wait has to look past the pending first one.
    c.finish(second);
    EXPECT_FALSE(any.IsCompleted()) << "looked at once a frame";
    Step();
    EXPECT_TRUE(any.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
  }

  // The search over an empty list finds nothing, and IsFinished is false for an empty handle, so
  // both waits go on yielding.
  const Promise<> none = Helpers::PromiseHelper::WaitAny({});
  const Promise<> unset = Helpers::PromiseHelper::WaitAny({Promise<>()});
  Step(30);
  EXPECT_FALSE(none.IsCompleted()) << "of no promise it never completes";
  EXPECT_FALSE(unset.IsCompleted()) << "nor of an empty handle";
  // Both waits are terminated here, because nothing else would end them before the test is over.
  none.Terminate();
  EXPECT_TRUE(none.IsCompleted());
  unset.Terminate();
}

TEST_F(ExtensionsTest, GetRandomCountTakesDistinctElementsInTheSharedShuffleOrder) {
  const std::vector<int> five = {10, 20, 30, 40, 50};
  // Fewer than, exactly and more than the five elements, then zero and a negative count: the
  // expected sizes are 3, 5, 5, 0 and 0.
  for (const int num : {3, 5, 10, 0, -1}) {
    SCOPED_TRACE(num);
    // Seeding with the same number before both shuffles makes them produce the same order, so the
    // indices shuffled here predict the picks below.
    engine::Random::Shared().Seed(7);
    std::vector<int> order(five.size());
    std::iota(order.begin(), order.end(), 0);
    Zarn::Core::Collections::ListExtension::Shuffle(order);
    engine::Random::Shared().Seed(7);
    const std::vector<int> picked = Extensions::ListExtension::GetRandomCount(five, num);

    const std::size_t expected = static_cast<std::size_t>(std::clamp(num, 0, 5));
    ASSERT_EQ(picked.size(), expected);
    for (std::size_t i = 0; i < picked.size(); ++i) {
      EXPECT_EQ(picked[i], five[static_cast<std::size_t>(order[i])]) << "the shuffled indices";
    }
    std::vector<int> sorted = picked;
    // Sorting puts equal values side by side, so finding no adjacent pair means that no element
    // was picked twice. This works because the five source values all differ.
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "distinct";
  }
  EXPECT_TRUE(Extensions::ListExtension::GetRandomCount(std::vector<int>{}, 3).empty());
}

TEST_F(ExtensionsTest, TotalMagnitudeAddsTheSegmentsOfThePolyline) {
  // The segments are 5 long (a 3-4-5 triangle) and 12 long, 17 together.
  const std::array<Vec3, 3> path = {Vec3(0, 0, 0), Vec3(3, 4, 0), Vec3(3, 4, 12)};
  EXPECT_FLOAT_EQ(Utils::PathUtil::TotalMagnitude(path), 17.0f);
  // A single point, like the empty path after it, has no segment to add.
  EXPECT_FLOAT_EQ(Utils::PathUtil::TotalMagnitude(std::span(path).first(1)), 0.0f);
  EXPECT_FLOAT_EQ(Utils::PathUtil::TotalMagnitude({}), 0.0f);
}

TEST_F(ExtensionsTest, GetNextEmptyChildIsTheFirstChildWithoutChildren) {
  engine::SceneObject& parent = engine::SceneObject::Create("parent");
  EXPECT_EQ(Extensions::TransformExtension::GetNextEmptyChild(parent.transform()), nullptr);
  engine::SceneObject& full = engine::SceneObject::Create("full", parent.transform());
  // Gives the first child a child of its own, so the search has to pass it over.
  engine::SceneObject::Create("grandchild", full.transform());
  EXPECT_EQ(Extensions::TransformExtension::GetNextEmptyChild(parent.transform()), nullptr)
      << "every child has children";
  engine::SceneObject& empty = engine::SceneObject::Create("empty", parent.transform());
  // A later empty child must not change the answer, as the first one wins.
  engine::SceneObject::Create("second empty", parent.transform());
  EXPECT_EQ(Extensions::TransformExtension::GetNextEmptyChild(parent.transform()),
            &empty.transform());
  // Counts full, empty and second empty; the grandchild is not a direct child and stays out.
  EXPECT_EQ(Extensions::TransformExtension::GetChilds(parent.transform()).size(), 3u);
}

TEST_F(ExtensionsTest, ASpriteFitsItsRectangleByTheSmallerRatio) {
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(400, 400);
  // 200 x 100 pixels at 100 per unit: 2 x 1 units.
  engine::Sprite& sprite =
      engine::Sprite::Create(texture, engine::Rect(10, 20, 200, 100), Vec2(0.5f, 0.5f), 100.0f);
  const engine::Rect units = Helpers::RectHelper::GetSpriteUnitsRect(sprite);
  EXPECT_EQ(units, engine::Rect(10, 20, 2, 1)) << "the corner is kept";
  // The ratios are 4 / 2 = 2 and 4 / 1 = 4, so the width decides. In the next check they are 10 /
  // 2 = 5 and 1.5 / 1 = 1.5, so the height does.
  EXPECT_FLOAT_EQ(Helpers::RectHelper::GetSpriteScaleInRect(sprite, engine::Rect(0, 0, 4, 4)), 2);
  EXPECT_FLOAT_EQ(Helpers::RectHelper::GetSpriteScaleInRect(sprite, engine::Rect(0, 0, 10, 1.5f)),
                  1.5f);
  engine::SceneObject& object = engine::SceneObject::Create("picture");
  Helpers::RectHelper::ScaleSpriteInRectFill(object.transform(), sprite, engine::Rect(0, 0, 4, 4));
  EXPECT_EQ(object.transform().localScale(), Vec3(2, 2, 2));
}

// Builds a canvas with a 200 x 100 scroll view, 1000 x 1000 content inside it and an item at (300,
// -200) in that content. The tests move the content and look at where the item ends up in the
// view.
class ScrollTest : public ExtensionsTest {
 protected:
  void SetUp() override {
    ExtensionsTest::SetUp();
    // A fixed resolution keeps the canvas from depending on the machine the test runs on.
    engine::Screen::SetResolution(800, 600);
    engine::SceneObject& canvasObject = engine::SceneObject::Create("canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::SceneObject& viewport =
        engine::SceneObject::Create("viewport", canvasObject.transform());
    viewport.AddComponent<engine::RectTransform>().SetSizeDelta({200, 100});
    scroll = &viewport.AddComponent<engine::ScrollView>();
    engine::SceneObject& contentObject =
        engine::SceneObject::Create("content", viewport.transform());
    content = &contentObject.AddComponent<engine::RectTransform>();
    content->SetSizeDelta({1000, 1000});
    scroll->SetContent(content);
    engine::SceneObject& itemObject =
        engine::SceneObject::Create("item", contentObject.transform());
    item = &itemObject.AddComponent<engine::RectTransform>();
    item->SetAnchoredPosition({300, -200});
  }

  // The item's place in the view's space.
  Vec2 ItemInView() const {
    const Vec3 at = scroll->transform().InverseTransformPoint(item->transform().position());
    return {at.x, at.y};
  }

  // These three are not owned here; SetUp points them at components of the scene it builds.
  engine::ScrollView* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::RectTransform* item = nullptr;
};

TEST_F(ScrollTest, ScrollToBringsTheTargetToTheViewsOriginAndRestoresInertia) {
  // Run with inertia on and off, because the earlier value has to come back, not simply an enabled
  // flag.
  for (const bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    scroll->SetInertia(inertia);
    // Starts the content away from its destination, so the jump has something to do.
    content->SetAnchoredPosition({50, 40});
    Extensions::ScrollRectExtension::ScrollTo(*scroll, item->transform());
    EXPECT_NEAR(ItemInView().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ItemInView().y, 0.0f, 1e-3f);
    EXPECT_EQ(scroll->inertia(), inertia);

    // Moved away again, since the jump above has already brought the item to the view's origin.
    content->SetAnchoredPosition({50, 40});
    // Taken before the tween starts, to compare with where the content comes to rest.
    const Vec2 end = Extensions::ScrollRectExtension::GetScrollPosition(*scroll, item->transform());
    Extensions::ScrollRectExtension::ScrollTo(*scroll, item->transform(), 0.5f);
    EXPECT_FALSE(scroll->inertia()) << "no fling while it glides";
    // Halfway through the 0.5 second tween. The 0.3 seconds further down bring the total to 0.55,
    // just past its end.
    StepSeconds(0.25);
    EXPECT_FALSE(scroll->inertia());
    StepSeconds(0.3);
    EXPECT_EQ(scroll->inertia(), inertia) << "back when the tween completes";
    EXPECT_NEAR(content->anchoredPosition().x, end.x, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, end.y, 1e-3f);
    EXPECT_NEAR(ItemInView().x, 0.0f, 1e-3f);
  }
}

TEST_F(ScrollTest, OffsetTweensAndOneAxisOfTheAnchoredPosition) {
  // The y of -200 comes from SetUp and must survive the change of x; the next call checks the
  // reverse.
  Extensions::RectTransformExtension::SetAnchoredPosX(*item, 7);
  EXPECT_EQ(item->anchoredPosition(), Vec2(7, -200));
  Extensions::RectTransformExtension::SetAnchoredPosY(*item, 9);
  EXPECT_EQ(item->anchoredPosition(), Vec2(7, 9));

  // The two tweens run side by side on one rectangle, and each offset has to reach its own end
  // value in spite of the other. The 0.3 seconds stepped go past their 0.2.
  Extensions::RectTweenExtension::DOOffsetMax(*item, {100, 100}, 0.2f);
  Extensions::RectTweenExtension::DOOffsetMin(*item, {-40, -30}, 0.2f, true);
  StepSeconds(0.3);
  EXPECT_NEAR(item->offsetMax().x, 100, 1e-3f);
  EXPECT_NEAR(item->offsetMax().y, 100, 1e-3f);
  EXPECT_NEAR(item->offsetMin().x, -40, 1e-3f);
  EXPECT_NEAR(item->offsetMin().y, -30, 1e-3f);
}

TEST_F(ExtensionsTest, ACanvasWithoutACameraIsGivenTheMainCameraAtWakeAndAfterEverySceneLoad) {
  engine::testing::ContentFolder content;
  // The scene to load brings its own object tagged MainCamera, so there is a new main camera to
  // hand out after the load.
  content.Entry("scenes/next", "scenes/Next.scene.json", "Scene", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Engine.Camera"}]}]})");
  ASSERT_TRUE(content.Open());

  engine::SceneObject& first = engine::SceneObject::Create("Camera");
  first.SetTag("MainCamera");
  const engine::Camera& firstCamera = first.AddComponent<engine::Camera>();
  engine::SceneObject& own = engine::SceneObject::Create("Own camera");
  engine::Camera& ownCamera = own.AddComponent<engine::Camera>();

  engine::SceneObject& hud = engine::SceneObject::Create("Hud");
  engine::Canvas& hudCanvas = hud.AddComponent<engine::Canvas>();
  // Added after the canvas, because the injector looks the canvas up once, when it wakes.
  hud.AddComponent<CameraAutoInjector>();
  // Both canvases are made persistent so that they outlive the scene change, while the two cameras
  // created above go with the old scene.
  engine::World::MarkPersistent(hud);
  engine::SceneObject& fixed = engine::SceneObject::Create("Fixed");
  engine::Canvas& fixedCanvas = fixed.AddComponent<engine::Canvas>();
  // Set before the injector is added, so the injector finds the slot taken when it wakes.
  fixedCanvas.SetWorldCamera(&ownCamera);
  fixed.AddComponent<CameraAutoInjector>();
  engine::World::MarkPersistent(fixed);
  EXPECT_EQ(hudCanvas.worldCamera(), &firstCamera);
  EXPECT_EQ(fixedCanvas.worldCamera(), &ownCamera) << "a canvas with a camera keeps it";

  const engine::OperationHandle load =
      engine::SceneManager::LoadSceneAsync("scenes/Next.scene.json");
  ASSERT_TRUE(StepUntil([&] { return load.isDone(); }));
  // Without this, the comparisons below would also pass if both sides were null.
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(hudCanvas.worldCamera(), engine::Camera::main()) << "the new scene's camera";
  EXPECT_EQ(fixedCanvas.worldCamera(), engine::Camera::main()) << "its own went with its scene";

  // Compared as a difference, so other listeners to scene loads do not matter.
  const std::size_t listeners = engine::SceneManager::sceneLoaded().Count();
  engine::DestroyNow(hud.GetComponent<CameraAutoInjector>());
  EXPECT_EQ(engine::SceneManager::sceneLoaded().Count(), listeners - 1) << "it stops listening";
  // Emptied on purpose, so that an injector still listening would fill the slot on the next load
  // and be noticed.
  hudCanvas.SetWorldCamera(nullptr);
  const engine::OperationHandle again =
      engine::SceneManager::LoadSceneAsync("scenes/Next.scene.json");
  ASSERT_TRUE(StepUntil([&] { return again.isDone(); }));
  EXPECT_EQ(hudCanvas.worldCamera(), nullptr) << "a destroyed injector gives no camera";
  // The other injector still does its work, so the null above comes from the destroyed component
  // and not from a load that went unannounced.
  EXPECT_EQ(fixedCanvas.worldCamera(), engine::Camera::main());
}

}  // namespace
}  // namespace TuffinWickley
