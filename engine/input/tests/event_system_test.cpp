/*
 * Checks the path from an injected touch or key to the handlers on scene objects. The fixture sets
 * up a pointer scene and a driver, and the recorders write into one shared journal, so that a test
 * can compare the exact order of events across several objects. Take empties the journal, which
 * lets a test judge one step at a time. Some tests look instead at the raycast results, or at what
 * Input reports from frame to frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sorting_group.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/input/collider_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/input/raycaster.h"
#include "engine/log/log_capture.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object>.<Event>" for every pointer event and keeps the last event of each kind.
class PointerRecorder : public Behaviour,
                        public IOnPointerDown,
                        public IOnPointerUp,
                        public IOnPointerClick,
                        public IOnDragCandidate,
                        public IOnBeginDrag,
                        public IOnDrag,
                        public IOnEndDrag,
                        public IOnPointerMove,
                        public IOnPointerEnter,
                        public IOnPointerExit {
  ENGINE_COMPONENT(PointerRecorder, "Engine.Tests.PointerRecorder");

 public:
  // Has to be set before the first event, since Write uses it unchecked; Record does so.
  Journal* journal = nullptr;
  // Copies, so that a test can inspect an event after its dispatch is over.
  PointerEvent lastDown, lastDrag, lastBeginDrag;

  void OnPointerDown(const PointerEvent& e) override { Write("Down", e, &lastDown); }
  void OnPointerUp(const PointerEvent& e) override { Write("Up", e); }
  void OnPointerClick(const PointerEvent& e) override { Write("Click", e); }
  void OnDragCandidate(const PointerEvent& e) override { Write("DragCandidate", e); }
  void OnBeginDrag(const PointerEvent& e) override { Write("BeginDrag", e, &lastBeginDrag); }
  void OnDrag(const PointerEvent& e) override { Write("Drag", e, &lastDrag); }
  void OnEndDrag(const PointerEvent& e) override { Write("EndDrag", e); }
  void OnPointerMove(const PointerEvent& e) override { Write("Move", e); }
  void OnPointerEnter(const PointerEvent& e) override { Write("Enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Write("Exit", e); }

 private:
  // Entries carry the object's name, which shows in a shared journal who received the event.
  void Write(const char* what, const PointerEvent& e, PointerEvent* keep = nullptr) {
    journal->push_back(name() + "." + what);
    if (keep != nullptr) *keep = e;
  }
};

// Handles clicks and no drag events, unlike PointerRecorder, for the cases where no drag handler
// may play a part.
class ClickCounter : public Behaviour, public IOnPointerClick {
  ENGINE_COMPONENT(ClickCounter, "Engine.Tests.ClickCounter");

 public:
  int count = 0;
  void OnPointerClick(const PointerEvent&) override { ++count; }
};

// Stands in for a canvas's raycaster: one result for its target, anywhere on the screen.
class FakeUiRaycaster final : public BaseRaycaster {
  ENGINE_COMPONENT(FakeUiRaycaster, "Engine.Tests.FakeUiRaycaster");

 public:
  Ref<SceneObject> target;
  RaycastGroup group() const override { return RaycastGroup::Ui; }
  Camera* eventCamera() const override { return nullptr; }
  void Raycast(Vec2 screen, std::vector<RaycastResult>& out) override {
    // The hit's camera is left unset, which is what hasCamera() reports as false later on.
    RaycastResult hit;
    hit.object = target;
    hit.raycaster = Ref<BaseRaycaster>(this);
    hit.screenPosition = screen;
    out.push_back(hit);
  }
};

class EventSystemTest : public testing::TestEngine {
 protected:
  EventSystemTest() : camera(testing::CreatePointerScene()), driver(engine()) {}

  // A named object with a collider, which the pointer can hit; without a recorder it leaves no
  // trace in the journal.
  SceneObject& Piece(const std::string& name, Vec3 position, bool withRecorder = true) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider2D>();
    if (withRecorder) Record(object);
    return object;
  }
  PointerRecorder& Record(SceneObject& object) {
    PointerRecorder& recorder = object.AddComponent<PointerRecorder>();
    recorder.journal = &journal;
    return recorder;
  }
  // Hands over the entries since the last call and leaves the journal empty for the next step.
  Journal Take() { return std::exchange(journal, {}); }
  // The journal without hover and move entries.
  static Journal WithoutHover(const Journal& all) {
    Journal kept;
    for (const std::string& entry : all) {
      if (!entry.ends_with(".Enter") && !entry.ends_with(".Exit") && !entry.ends_with(".Move")) {
        kept.push_back(entry);
      }
    }
    return kept;
  }

  // Members are set up in this order, so the scene with its camera exists before the driver is
  // made.
  Camera& camera;
  testing::PointerDriver driver;
  Journal journal;
};

TEST_F(EventSystemTest, ATapClicksItsPiece) {
  Piece("piece", {1, 1, 0});
  // Off the piece's centre by 0.2 and 0.1, which still hits its collider.
  driver.Tap({1.2f, 0.9f, 0});
  // Exit comes last because the pointer leaves with the finger, even though the finger never moved
  // off the piece.
  EXPECT_EQ(Take(), (Journal{"piece.Enter", "piece.Down", "piece.DragCandidate", "piece.Up",
                             "piece.Click", "piece.Exit"}));
  driver.Tap({3, 3, 0});
  EXPECT_TRUE(Take().empty()) << "nothing under the finger";
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndThenNoClickComes) {
  Piece("piece", {0, 0, 0});
  const Vec2 press = driver.ToScreen({0, 0, 0});
  driver.DownOnScreen(0, press);
  // Drops the entries of the press, so that the next check sees the moves alone.
  Take();
  driver.MoveOnScreen(0, press + Vec2(6, 0));
  driver.MoveOnScreen(0, press + Vec2(10, 0));  // exactly the threshold: not past it
  EXPECT_EQ(Take(), (Journal{"piece.Move", "piece.Move"}));
  driver.MoveOnScreen(0, press + Vec2(10.5f, 0));
  // The move that crosses the threshold begins the drag and also delivers its first Drag, so no
  // travel is lost.
  EXPECT_EQ(Take(), (Journal{"piece.Move", "piece.BeginDrag", "piece.Drag"}));
  driver.MoveOnScreen(0, press + Vec2(30, 0));
  EXPECT_EQ(Take(), (Journal{"piece.Move", "piece.Drag"}));
  driver.Up(0);
  EXPECT_EQ(Take(), (Journal{"piece.Up", "piece.EndDrag", "piece.Exit"}))
      << "the release comes before the end of the drag, and no click";

  // Travel that stays within the threshold still clicks.
  driver.DragOnScreen(press, press + Vec2(8, 0), 4);
  EXPECT_EQ(WithoutHover(Take()),
            (Journal{"piece.Down", "piece.DragCandidate", "piece.Up", "piece.Click"}));
}

TEST_F(EventSystemTest, TheReleaseGoesToThePressTargetWhereverTheFingerLifts) {
  Piece("a", {-2, 0, 0});
  Piece("b", {2, 0, 0});
  // The first of the four steps is already past the threshold, so BeginDrag comes with it and four
  // Drag entries follow.
  driver.Drag({-2, 0, 0}, {2, 0, 0}, 4);
  const Journal all = Take();
  // Everything but hover stays with a, although the finger ends over b.
  EXPECT_EQ(WithoutHover(all), (Journal{"a.Down", "a.DragCandidate", "a.BeginDrag", "a.Drag",
                                        "a.Drag", "a.Drag", "a.Drag", "a.Up", "a.EndDrag"}));
  EXPECT_NE(std::find(all.begin(), all.end(), "b.Enter"), all.end()) << "hover follows the hit";
  // Hover ends where the finger lifted, after the release has gone to a.
  EXPECT_EQ(all.back(), "b.Exit");

  // Without any drag handler, a release over another object is no click for either.
  SceneObject& c = Piece("c", {0, 3, 0}, false);
  SceneObject& d = Piece("d", {2, 3, 0}, false);
  ClickCounter& onC = c.AddComponent<ClickCounter>();
  ClickCounter& onD = d.AddComponent<ClickCounter>();
  driver.Drag({0, 3, 0}, {2, 3, 0}, 2);
  // The sum is zero only if neither object was clicked.
  EXPECT_EQ(onC.count + onD.count, 0);
  // Shows that d can be clicked at this very spot, so the zero above is not due to a broken setup.
  driver.Tap({2, 3, 0});
  EXPECT_EQ(onD.count, 1);
}

TEST_F(EventSystemTest, EventsGoToTheFirstAncestorWithAHandler) {
  SceneObject& board = SceneObject::Create("board");
  Record(board);
  SceneObject& group = SceneObject::Create("group", board.transform());
  SceneObject& tile = SceneObject::Create("tile", group.transform());
  // Only the tile can be hit, and neither it nor the group has a handler, so the events climb two
  // levels to the board.
  tile.AddComponent<BoxCollider2D>();
  driver.Tap({0, 0, 0});
  EXPECT_EQ(WithoutHover(Take()),
            (Journal{"board.Down", "board.DragCandidate", "board.Up", "board.Click"}));
}

TEST_F(EventSystemTest, TheCurrentHitCarriesTheWorldPositionAndAMissIsDetectable) {
  SceneObject& near = Piece("near", {0, 0, -1});
  Piece("far", {0, 0, 2});
  driver.Down(0, {0.25f, -0.3f, 0});
  // The recorder's own copy; the reference stays good as long as the component lives.
  const PointerEvent& down = near.GetComponent<PointerRecorder>()->lastDown;
  ASSERT_TRUE(down.currentHit.isValid());
  EXPECT_EQ(down.currentHit.object.get(), &near) << "nearest the camera first";
  EXPECT_TRUE(down.currentHit.hasCamera());
  EXPECT_EQ(down.currentHit.camera.get(), &camera);
  EXPECT_NEAR(down.currentHit.worldPosition.x, 0.25f, 1e-4f);
  EXPECT_NEAR(down.currentHit.worldPosition.y, -0.3f, 1e-4f);
  // The press was aimed at z 0, but the hit reports the plane of the collider at -1.
  EXPECT_EQ(down.currentHit.worldPosition.z, -1.0f) << "the collider's z";

  driver.Move(0, {4, 4, 0});  // off every collider
  // The drag still goes to the press target, which is how a miss under the finger can be seen here
  // at all.
  const PointerEvent& drag = near.GetComponent<PointerRecorder>()->lastDrag;
  EXPECT_TRUE(drag.dragging);
  EXPECT_FALSE(drag.currentHit.isValid());
  EXPECT_FALSE(drag.currentHit.hasCamera()) << "no camera produced the current hit";
  // The origin is also a possible hit position, so isValid() and not the position tells a miss
  // from a hit.
  EXPECT_EQ(drag.currentHit.worldPosition, Vec3(0, 0, 0));
  EXPECT_TRUE(drag.pressHit.isValid()) << "the press hit is kept";
  // The press position stays fixed while position follows the finger.
  EXPECT_EQ(drag.pressPosition, driver.ToScreen({0.25f, -0.3f, 0}));
  EXPECT_EQ(drag.position, driver.ToScreen({4, 4, 0}));
  driver.Up(0);
}

TEST_F(EventSystemTest, FocusLossAndPauseEndRunningDrags) {
  Piece("piece", {0, 0, 0});
  // The same expectations hold for both kinds of interruption; each pass restores its own at the
  // end so the next starts clean.
  for (const bool pause : {false, true}) {
    driver.Down(0, {0, 0, 0});
    driver.Move(0, {0.3f, 0, 0});  // past the threshold, still over the piece
    Take();
    if (pause) {
      engine().SimulatePause(true);
    } else {
      engine().SimulateFocus(false);
    }
    // The same order as an ordinary release after a drag, and no Click.
    EXPECT_EQ(Take(), (Journal{"piece.Up", "piece.EndDrag", "piece.Exit"})) << pause;
    // The platform goes on reporting the finger that was taken away: nothing comes of it.
    driver.Move(0, {0.1f, 0, 0});
    // The lift also makes the input state forget the cancelled finger.
    driver.Up(0);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(logs().Contains(LogLevel::Warning, "Input")) << "no warning for it either";
    if (pause) {
      engine().SimulatePause(false);
    } else {
      engine().SimulateFocus(true);
    }
    // A fresh press works as usual after the interruption.
    driver.Tap({0, 0, 0});
    EXPECT_EQ(WithoutHover(Take()),
              (Journal{"piece.Down", "piece.DragCandidate", "piece.Up", "piece.Click"}));
  }
}

TEST_F(EventSystemTest, UiResultsComeBeforeColliders) {
  SceneObject& piece = Piece("piece", {0, 0, 0});
  SceneObject& button = SceneObject::Create("button");
  Record(button);
  // Enabled after the camera's collider raycaster, and still first.
  SceneObject::Create("canvas").AddComponent<FakeUiRaycaster>().target = Ref<SceneObject>(&button);
  std::vector<RaycastResult> results;
  EventSystem::RaycastAll(driver.ToScreen({0, 0, 0}), results);
  // The collider behind the button is still listed; the order alone decides who gets the tap.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].object.get(), &button);
  EXPECT_FALSE(results[0].hasCamera()) << "a screen-space canvas's hit has no camera";
  EXPECT_EQ(results[1].object.get(), &piece);
  driver.Tap({0, 0, 0});
  EXPECT_EQ(WithoutHover(Take()),
            (Journal{"button.Down", "button.DragCandidate", "button.Up", "button.Click"}));
}

TEST_F(EventSystemTest, CollidersComeInTheOrderTheirObjectsAreDrawnTopmostFirst) {
  // Listed from back to front, so a hit on Front comes before one on Default.
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  auto drawn = [](SceneObject& object, const char* layer, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSortingLayerName(layer);
    renderer.SetSortingOrder(order);
  };
  // Nearest the camera, but on the back layer.
  drawn(Piece("back", {0, 0, -1}, false), "Back", 100);
  Piece("plain", {0, 0, 0}, false);  // nothing drawn: the Default layer, order 0
  drawn(Piece("top", {0, 0, 0.5f}, false), "Default", 3);
  // A sorting group around the object places it, whatever its renderer's own order.
  SceneObject& board = SceneObject::Create("board");
  auto& group = board.AddComponent<SortingGroup>();
  // Front with order -5 beats Default with order 3, and the renderer's own Back and -50 have no
  // say.
  group.SetSortingLayerName("Front");
  group.SetSortingOrder(-5);
  SceneObject& grouped = Piece("grouped", {0, 0, 1}, false);
  grouped.transform().SetParent(&board.transform());
  drawn(grouped, "Back", -50);
  // A renderer switched off does not place its object.
  SceneObject& hidden = Piece("hidden", {0, 0, 0.2f}, false);
  drawn(hidden, "Front", 9);
  // The object then ranks as if nothing were drawn, on Default with order 0, like plain. The tie
  // goes to the nearer one, so plain at z 0 comes before hidden at 0.2.
  hidden.GetComponent<SpriteRenderer>()->SetEnabled(false);

  std::vector<RaycastResult> results;
  EventSystem::RaycastAll(driver.ToScreen({0, 0, 0}), results);
  std::vector<std::string> names;
  for (const RaycastResult& result : results) names.push_back(result.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"grouped", "top", "plain", "hidden", "back"}))
      << "equal layers and orders keep the nearest first";
}

TEST_F(EventSystemTest, DisabledCollidersAndAMissingEventSystemGetNothing) {
  SceneObject& piece = Piece("piece", {0, 0, 0});
  // Without its collider the piece cannot be hit, even though its recorder is still enabled.
  piece.GetComponent<BoxCollider2D>()->SetEnabled(false);
  driver.Tap({0, 0, 0});
  EXPECT_TRUE(Take().empty());
  piece.GetComponent<BoxCollider2D>()->SetEnabled(true);

  driver.Down(0, {0, 0, 0});
  Take();
  EventSystem* system = EventSystem::current();
  ASSERT_NE(system, nullptr);
  system->SetEnabled(false);
  driver.Move(0, {1, 0, 0});
  // No EndDrag, since the finger had not moved before the system was switched off, and no Click
  // either. The later move adds nothing.
  EXPECT_EQ(Take(), (Journal{"piece.Up", "piece.Exit"})) << "its pointers end with it";
  driver.Up(0);
  driver.Tap({0, 0, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, TouchesAreReportedFramePerFrame) {
  // All three are queued before one Step. The press takes the first frame alone, because a move
  // cannot join a press.
  Input::InjectTouch(4, TouchPhase::Began, {100, 100});
  Input::InjectTouch(4, TouchPhase::Moved, {110, 100});  // waits for the next frame
  Input::InjectTouch(4, TouchPhase::Moved, {120, 105});  // and joins the move before it
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 105));
  // Measured from the press at (100, 100), over both moves.
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(20, 5));
  // Nothing was injected for this frame, so the resting finger has no delta.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(0, 0));

  // Multi-touch off: a second finger is left out until it lifts.
  Input::SetMultiTouch(false);
  Input::InjectTouch(5, TouchPhase::Began, {300, 300});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  Input::InjectTouch(4, TouchPhase::Ended, {120, 105});
  Input::InjectTouch(5, TouchPhase::Moved, {310, 300});
  Step();
  // Finger 4 is listed once more with its end, while the move of finger 5 goes nowhere.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  // Finger 5 is still down, but it does not take over when finger 4 is gone.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  Input::InjectTouch(5, TouchPhase::Ended, {310, 300});
  // Finger 6 never went down, so its move yields a warning and no touch.
  Input::InjectTouch(6, TouchPhase::Moved, {1, 1});
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "finger 6 changed while not down"));
}

TEST_F(EventSystemTest, KeysGoDownAreHeldAndComeUp) {
  Input::InjectKey(KeyCode::F1, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::F1)) << "until the next input phase";
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  // A step without key changes clears the down flag but not the held state.
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  Input::InjectKey(KeyCode::F1, false);
  Input::InjectKey(KeyCode::A, true);
  Input::InjectKey(KeyCode::A, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
  EXPECT_FALSE(Input::GetKey(KeyCode::F1));
  // A press and release within one frame are both visible in it, so a quick key stroke is not
  // lost, though GetKey never sees it held.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A) && Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

}  // namespace
}  // namespace engine
