// Dragging on the camera-facing plane with the grab offset kept, the receivers in contact with
// the nearest one followed, and the drop decision at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drag_drop_fixture.h"
#include "engine/core/destroy.h"
#include "engine/log/log.h"

namespace Zarn::Game::Mechanics {
namespace {

using engine::Vec3;
using testing::DragDropTest;

// Positions pass from world to screen and back, so they are compared within a thousandth instead
// of exactly.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(DragDropTest, TheGrabOffsetStaysConstantThroughoutTheDrag) {
  DragDrop& drag = *Draggable({1, 1, 0}).dragDrop();
  std::vector<std::string> seen;
  // A wrong sender is noted as "?", which makes the sequence compared below fail.
  drag.beginDrag += engine::Lambda(
      [&](DragDropEventArgs a) { seen.push_back(a.sender == &drag ? "begin" : "?"); });
  drag.drag += engine::Lambda([&](DragDropEventArgs) { seen.push_back("drag"); });
  drag.endDrag += engine::Lambda([&](DragDropEventArgs) { seen.push_back("end"); });

  drag.BeginDrag(Screen({1.3f, 1, 0}));  // grabbed 0.3 right of the centre
  // The centre was 0.3 left of the pointer when grabbed and stays so: 3 - 0.3 = 2.7.
  drag.Drag(Screen({3, -2, 0}));
  ExpectNear(drag.transform().position(), {2.7f, -2, 0});
  // The release moves the piece as well, to 0 - 0.3, but raises only the end event and no further
  // drag event.
  drag.EndDrag(Screen({0, 0, 0}));
  ExpectNear(drag.transform().position(), {-0.3f, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag", "end"}));

  drag.Drag(Screen({5, 5, 0}));  // no drag running: ignored
  drag.EndDrag(Screen({5, 5, 0}));
  ExpectNear(drag.transform().position(), {-0.3f, 0, 0});
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DragDropTest, ThePlanePassesThroughTheObjectWithAPerspectiveCamera) {
  // With perspective, a screen point stands for a different x and y at each depth, so the depth of
  // the drag plane matters. The camera is at z = -10 and the piece at z = 5, 15 away; a plane at z
  // = 0 would be 10 away and give only two thirds of the sideways move.
  camera.SetOrthographic(false);
  DragDrop& drag = *Draggable({0, 0, 5}).dragDrop();
  const Vec3 grab = drag.transform().position();
  drag.BeginDrag(Screen(grab));
  drag.Drag(Screen({2, 1, 5}));
  ExpectNear(drag.transform().position(), {2, 1, 5});
  // The cursor position lies on the same plane through the object; asking for it does not move the
  // piece.
  ExpectNear(drag.GetCursorPosition(Screen({-1, 2, 5})), {-1, 2, 5});
}

TEST_F(DragDropTest, TheEventSystemDrivesTheDragAndTheNearestContactGetsTheDrop) {
  DragDropColliderReceivers2d& receivers = Draggable({0, 0, 0});
  // Made before Near, so that being first does not help the right answer. From the piece's end at
  // x = 2.7, Far is about 0.58 away and Near about 0.36, and both boxes overlap the piece.
  Receiver("Far", {3, 0.5f, 0});
  Receiver("Near", {3, -0.2f, 0});
  Record(receivers);
  driver.Drag({0, 0, 0}, {3, 0, 0});
  driver.Up(0);
  Step();
  // The drag begins at the first move past the threshold (0.3 along), so the piece keeps that
  // offset behind the finger.
  ExpectNear(receivers.transform().position(), {2.7f, 0, 0});
  ASSERT_FALSE(_events.empty());
  EXPECT_EQ(_events.back(), "apply:Near");
  EXPECT_EQ(receivers.receiver()->sceneObject().name(), "Near");
  EXPECT_EQ(receivers.contactCount(), 2u);
}

TEST_F(DragDropTest, TheCurrentReceiverFollowsTheNearestAndTheEndTakesTheNearestInContact) {
  DragDropColliderReceivers2d& receivers = Draggable();
  DragDrop& drag = *receivers.dragDrop();
  DragDropReceiver& a = Receiver("A", {1.0f, 0, 0});
  DragDropReceiver& b = Receiver("B", {0, 0.5f, 0});
  Record(receivers);
  receivers.ReportReceiverEnterContact(a);  // outside a drag: tracked, nothing raised
  EXPECT_TRUE(_events.empty());

  drag.BeginDrag(Screen({0, 0, 0}));
  // A is already in the list at distance 1, but B at 0.5 is nearer, so B is the first to be
  // entered and A gets no event.
  receivers.ReportReceiverEnterContact(b);
  EXPECT_EQ(_events, (std::vector<std::string>{"enter:B"}));
  // From x = 0.9, A is 0.1 away and B about 1.03. The old receiver's exit comes before the new
  // one's enter.
  drag.Drag(Screen({0.9f, 0, 0}));  // now A is nearer
  EXPECT_EQ(_events, (std::vector<std::string>{"enter:B", "exit:B", "enter:A"}));
  drag.Drag(Screen({0.8f, 0, 0}));  // still A: nothing
  EXPECT_EQ(_events.size(), 3u);

  // The piece has not moved, yet the lost contact alone hands over to B at once: exit:A, then
  // enter:B.
  receivers.ReportReceiverExitContact(a);
  drag.EndDrag(Screen({0.8f, 0, 0}));
  // B is the only one in contact at the end; the current one stays, and no exit is raised.
  EXPECT_EQ(_events, (std::vector<std::string>{"enter:B", "exit:B", "enter:A", "exit:A", "enter:B",
                                               "apply:B"}));
  EXPECT_EQ(receivers.receiver(), &b);
}

TEST_F(DragDropTest, EquallyNearReceiversDifferingInZGoToTheFirstInContact) {
  DragDropColliderReceivers2d& receivers = Draggable();
  // In x and y both are 1 away. If depth counted, Second would be nearer and win, so the result
  // shows that z is ignored and the contact order settles the tie.
  DragDropReceiver& first = Receiver("First", {1, 0, 9});
  DragDropReceiver& second = Receiver("Second", {1, 0, 0});
  Record(receivers);
  receivers.ReportReceiverEnterContact(first);
  receivers.ReportReceiverEnterContact(second);
  receivers.dragDrop()->BeginDrag(Screen({0, 0, 0}));
  receivers.dragDrop()->EndDrag(Screen({0, 0, 0}));
  EXPECT_EQ(_events.back(), "apply:First");
  (void)second;
}

TEST_F(DragDropTest, ADropWithoutReceiversCancelsAndTheCorrectReceiverDecidesTheOthers) {
  DragDropColliderReceivers2d& receivers = Draggable();
  DragDrop& drag = *receivers.dragDrop();
  DragDropReceiver& right = Receiver("Right", {0, 0, 0});
  DragDropReceiver& wrong = Receiver("Wrong", {5, 0, 0});
  Record(receivers);

  // With no contact the event carries a null receiver, which Record writes as "-".
  drag.BeginDrag(Screen({0, 0, 0}));
  drag.EndDrag(Screen({0, 0, 0}));
  EXPECT_EQ(_events, std::vector<std::string>{"cancelDrag:-"});

  engine::SceneObject& checker = engine::SceneObject::Create("Checker");
  // Kept asleep until both references are set, because Awake reads _receivers and adds the check
  // just once.
  checker.SetActive(false);
  auto& correct = checker.AddComponent<DragDropCorrectReceiver>();
  correct._receivers = &receivers;
  correct._correctReceiver = &right;
  checker.SetActive(true);

  // Drops the piece where it stands with the given receiver as its one reported contact, and takes
  // the contact back so that the next call starts with none. That is why Wrong can be 5 away and
  // still be the nearest.
  const auto dropOn = [&](DragDropReceiver& receiver) {
    _events.clear();
    receivers.ReportReceiverEnterContact(receiver);
    drag.BeginDrag(Screen({0, 0, 0}));
    drag.EndDrag(Screen({0, 0, 0}));
    receivers.ReportReceiverExitContact(receiver);
    return _events.back();
  };
  EXPECT_EQ(dropOn(right), "apply:Right");
  EXPECT_EQ(dropOn(wrong), "cancelReceiver:Wrong");

  // A later check decides; once the correct-receiver check is gone, its answer no longer counts.
  receivers.checkReceiverCallback += engine::Lambda([](DragDropReceiverEventArgs) { return true; });
  EXPECT_EQ(dropOn(wrong), "apply:Wrong");
  // Destroys at once, so OnDestroy has taken its check off the list before the next drop.
  engine::DestroyNow(checker);
  EXPECT_EQ(dropOn(wrong), "apply:Wrong");
}

TEST_F(DragDropTest, DisablingMidDragEndsItOnceAtTheLastPointerAndReenablingAllowsDrags) {
  DragDropColliderReceivers2d& receivers = Draggable();
  DragDrop& drag = *receivers.dragDrop();
  DragDropReceiver& target = Receiver("Target", {2, 0, 0});
  Record(receivers);
  int ends = 0;
  drag.endDrag += engine::Lambda([&ends](DragDropEventArgs) { ++ends; });

  drag.BeginDrag(Screen({0, 0, 0}));
  drag.Drag(Screen({2, 0, 0}));
  receivers.ReportReceiverEnterContact(target);
  // Works like a release at the last pointer, x = 2: the end event and the drop decision both come
  // within this call, which is why they can be tested without a frame in between.
  drag.SetEnabled(false);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(_events.back(), "apply:Target");
  ExpectNear(drag.transform().position(), {2, 0, 0});

  drag.BeginDrag(Screen({2, 0, 0}));  // disabled: ignored
  drag.SetEnabled(true);
  // Enabling again neither repeats the end nor resumes the drag that was cut short; a new
  // BeginDrag is needed.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(drag.isDrag());
  drag.BeginDrag(Screen({2, 0, 0}));
  EXPECT_TRUE(drag.isDrag());
  engine().SimulateFocus(false);  // losing the focus ends it too
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(drag.isDrag());
}

TEST_F(DragDropTest, WithoutACameraDragsAreIgnoredWithOneLoggedError) {
  // DragDrop finds its camera by tag, so another tag hides this one. It is changed before the
  // piece is made, so that waking cannot find the camera either.
  camera.sceneObject().SetTag("Untagged");
  DragDrop& drag = *Draggable().dragDrop();
  drag.BeginDrag(Screen({0, 0, 0}));
  // The second try fails like the first but must not log again.
  drag.BeginDrag(Screen({0, 0, 0}));
  EXPECT_FALSE(drag.isDrag());
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Zarn::Game::Mechanics
