// The drag-and-drop components, their reactions and the mover service as content: the
// registered types take their fields and references from a template.

#include <gtest/gtest.h>

#include "drag_drop_fixture.h"
#include "engine/assets/assets.h"
#include "engine/core/instantiate.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/content_folder.h"
#include "toolkit/mechanics/drag_drop_reactions.h"
#include "toolkit/mechanics/mechanics_types.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace Zarn::Game::Mechanics {
namespace {

class MechanicsContentTest : public testing::DragDropTest {
 protected:
  // The template names its components by type name, so the types have to be in the program's
  // registry before it is loaded.
  void SetUp() override {
    DragDropTest::SetUp();
    RegisterToolkitMechanicsTypes(engine::ProgramTypes::Registry());
  }
  engine::testing::ContentFolder content;
};

TEST_F(MechanicsContentTest, ABoardTemplateWiresItsPiecesReceiversAndMoverService) {
  // References are written as "$id" with a component type and may point to the object's own
  // components, as the piece's id 4 does, or to another object, as ids 2 and 3 do. The piece's
  // "_receivers" names the derived DragDropColliderReceivers2d although the field is used as a
  // DragDropReceivers.
  content.Entry("prefabs/board", "prefabs/board.prefab.json", "Template", R"({"objects": [{
      "name": "Board",
      "children": [
        {"name": "Movers", "tag": "LerpService", "components": [
          {"type": "Zarn.Game.Movers.LerpMoverService", "fields": {
            "config": {"k": 5, "eps": 0.01}, "unscaledTime": true,
            "velocityJointConfig": {"velocityScale": 3, "velocityLimit": 30,
                                    "terminateVelocityLimit": 4, "k": 8, "eps": 0.002}}}]},
        {"id": 2, "name": "Slot", "transform": {"p": [3, 0, 0]},
         "components": [{"type": "Zarn.Game.Mechanics.DragDropReceiver"}]},
        {"id": 3, "name": "Home", "transform": {"p": [-1, 0, 0]}},
        {"id": 4, "name": "Piece", "components": [
          {"type": "Zarn.Game.Mechanics.DragDrop", "fields": {
            "_cameraTag": "MainCamera",
            "_dragDropPosition": {"$id": 4, "component": "Zarn.Game.Mechanics.DragDropLerpPosition"}}},
          {"type": "Zarn.Game.Mechanics.DragDropLerpPosition", "fields": {"_lerpConfig": {"k": 12, "eps": 0.005}}},
          {"type": "Zarn.Game.Mechanics.DragDropColliderReceivers2d"},
          {"type": "Zarn.Game.Mechanics.DragDropLerpScale", "fields": {"_dragScale": 1.5, "k": 30}},
          {"type": "Zarn.Game.Mechanics.DragDropOrder", "fields": {"defaultOrder": 2, "dragOrder": 50}},
          {"type": "Zarn.Game.Mechanics.DragDropTweens", "fields": {"_duration": 0.5}},
          {"type": "Zarn.Game.Mechanics.DragDropPositionOnApplyReceiver", "fields": {"_disableDragDrop": true}},
          {"type": "Zarn.Game.Mechanics.DragDropPositionOnCancel", "fields": {"_target": {"$id": 3}}},
          {"type": "Zarn.Game.Mechanics.DragDropCorrectReceiver", "fields": {
            "_receivers": {"$id": 4, "component": "Zarn.Game.Mechanics.DragDropColliderReceivers2d"},
            "_correctReceiver": {"$id": 2, "component": "Zarn.Game.Mechanics.DragDropReceiver"}}}]}]}]})");
  ASSERT_TRUE(content.Open());
  auto board = engine::Assets::LoadAssetAsync<engine::SceneObject>("prefabs/board");
  // Loading is asynchronous, and the result is read only after a frame has run.
  Step();
  ASSERT_TRUE(board.Result()) << board.error();

  // The tests below read the copy and not the loaded template, so each reference has to lead to a
  // component inside the copy.
  engine::SceneObject& copy = engine::Instantiate(*board.Result());
  // Children keep the order of the template: 0 Movers, 1 Slot, 2 Home, 3 Piece. Reordering the
  // JSON means changing these indices.
  engine::SceneObject& movers = copy.transform().GetChild(0).sceneObject();
  engine::SceneObject& slot = copy.transform().GetChild(1).sceneObject();
  engine::SceneObject& piece = copy.transform().GetChild(3).sceneObject();
  const auto& service = *movers.GetComponent<Movers::LerpMoverService>();
  EXPECT_EQ(service.config.k, 5.0f);
  EXPECT_TRUE(service.unscaledTime);
  EXPECT_EQ(service.velocityJointConfig.terminateVelocityLimit, 4.0f);

  auto& drag = *piece.GetComponent<DragDrop>();
  auto* lerp = piece.GetComponent<DragDropLerpPosition>();
  // The piece refers to a component listed after DragDrop on the same object, so the reference
  // must resolve whatever the order of the components.
  EXPECT_EQ(drag._dragDropPosition.get(), lerp);
  EXPECT_EQ(lerp->_lerpConfig.k, 12.0f);
  // Differs from the 1.1 a DragDropLerpScale uses by default, so a field that was not read would
  // show.
  EXPECT_EQ(piece.GetComponent<DragDropLerpScale>()->_dragScale, 1.5f);
  // The joint is there only if the scale found the tagged Movers object when it woke.
  ASSERT_TRUE(piece.GetComponent<DragDropLerpScale>()->joint().has_value())
      << "the scale found the service of the same template";
  EXPECT_EQ(piece.GetComponent<DragDropOrder>()->dragOrder, 50);
  EXPECT_EQ(piece.GetComponent<DragDropTweens>()->_duration, 0.5f);
  EXPECT_TRUE(piece.GetComponent<DragDropPositionOnApplyReceiver>()->_disableDragDrop);
  EXPECT_EQ(piece.GetComponent<DragDropPositionOnCancel>()->target()->sceneObject().name(), "Home");
  const auto& correct = *piece.GetComponent<DragDropCorrectReceiver>();
  // Asking for the base type gives the derived component, the same one the reference names.
  EXPECT_EQ(correct._receivers.get(), piece.GetComponent<DragDropReceivers>());
  EXPECT_EQ(correct._correctReceiver.get(), slot.GetComponent<DragDropReceiver>());

  // Dropped on its correct slot it glides there and takes no further drags.
  auto& receivers = *piece.GetComponent<DragDropReceivers>();
  // Reported by hand, so the drop needs no physics contact. The slot is the correct receiver, so
  // the check accepts it; a refusal would raise cancelReceiver and leave the drag enabled.
  receivers.ReportReceiverEnterContact(*slot.GetComponent<DragDropReceiver>());
  drag.BeginDrag(Screen({0, 0, 0}));
  drag.EndDrag(Screen({1, 0, 0}));
  // The apply reaction switches the drag off within EndDrag, but the position provider is a
  // component of its own and goes on moving the piece.
  EXPECT_FALSE(drag.enabled());
  // With k 12 a frame of 1/60 s covers a fifth of the gap, so two seconds are ample to go from x =
  // 0 to the slot at 3.
  StepSeconds(2);
  EXPECT_EQ(piece.transform().position(), engine::Vec3(3, 0, 0));
}

}  // namespace
}  // namespace Zarn::Game::Mechanics
