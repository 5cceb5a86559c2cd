/*
 * Loads a whole stroke template from JSON content, makes a copy of it and drives the copy's thumb,
 * to show that the parts find each other through the references stored in the template. Control
 * runs from the thumb's amount to the ribbon's finish amount and renderer, and to the dots that
 * the thumb has passed. The expected numbers follow from a straight stroke between x = -4 and x =
 * 4, where the amount is (x + 4) / 8.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/testing/content_folder.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/spline_path_points_handler.h"
#include "toolkit/tracing/spline_sliced_mesh.h"
#include "tracing_test_support.h"

namespace Zarn::Game::LearnWrite::testing {
namespace {

class TracingContentTest : public TracingTest {
 protected:
  // Being a member of the derived fixture, it is built after the test engine and destroyed before
  // it.
  engine::testing::ContentFolder content;
};

// One stroke of a letter as content carries it: the stroke, its thumb, its ribbon and its dots,
// wired to each other by references inside the template.
TEST_F(TracingContentTest, AStrokeTemplateWiresItsThumbRibbonAndDots) {
  // A reference names an object by its id and a component type on it, so an id must match between
  // the object and the fields that point to it. The dots carry no id because no field refers to
  // them. The order of the children matters as well: the test reaches thumb, ribbon and dots as
  // children 0, 1 and 2.
  content.Entry("letters/stroke", "letters/stroke.prefab.json", "Template", R"({"objects": [{
      "id": 1, "name": "Stroke",
      "components": [{"type": "Zarn.Splines.ZarnSpline", "fields": {"points": [
          {"position": [-4, 0, 0], "type": 1},
          {"position": [4, 0, 0], "type": 1}]}}],
      "children": [
        {"id": 2, "name": "Thumb", "components": [
          {"type": "Zarn.Game.LearnWrite.DragPointEvents"},
          {"type": "Zarn.Game.LearnWrite.DragPointAnimator", "fields": {"_correct": "OnStroke"}},
          {"type": "Zarn.Game.LearnWrite.DragPoint", "fields": {
              "_spline": {"$id": 1, "component": "Zarn.Splines.ZarnSpline"},
              "_animator": {"$id": 2, "component": "Zarn.Game.LearnWrite.DragPointAnimator"},
              "_softError": true, "_widthRange": 0.5, "_forwardRange": 0.1}},
          {"type": "Zarn.Game.LearnWrite.DragPointAutoComplete", "fields": {
              "_spline": {"$id": 1, "component": "Zarn.Splines.ZarnSpline"},
              "_autoCompleteCondition": 0.9}},
          {"type": "Zarn.Game.LearnWrite.DragPointNormal", "fields": {
              "_spline": {"$id": 1, "component": "Zarn.Splines.ZarnSpline"}}}]},
        {"id": 3, "name": "Ribbon", "components": [
          {"type": "Engine.MeshFilter"},
          {"type": "Engine.MeshRenderer"},
          {"type": "Zarn.Game.LearnWrite.SplineSlicedMesh", "fields": {
              "_spline": {"$id": 1, "component": "Zarn.Splines.ZarnSpline"},
              "_width": 1.0, "_spriteScale": 2.0, "_color": [1, 0, 0, 1]}},
          {"type": "Zarn.Game.LearnWrite.DragPoint2SplineSlicedMesh", "fields": {
              "_dragPoint": {"$id": 2, "component": "Zarn.Game.LearnWrite.DragPoint"},
              "_splineSlicedMesh": {"$id": 3, "component": "Zarn.Game.LearnWrite.SplineSlicedMesh"},
              "_renderer": {"$id": 3, "component": "Engine.MeshRenderer"}}}]},
        {"id": 4, "name": "Dots", "components": [
          {"type": "Zarn.Game.LearnWrite.SplinePathPointsHandler", "fields": {
              "_spline": {"$id": 1, "component": "Zarn.Splines.ZarnSpline"},
              "_dragPoint": {"$id": 2, "component": "Zarn.Game.LearnWrite.DragPoint"}}},
          {"type": "Zarn.Game.LearnWrite.SplinePathPointBuilderAmount", "fields": {"_amount": 1}},
          {"type": "Zarn.Game.LearnWrite.SplinePathPointsBlinkAnimation", "fields": {"_velocity": 2}},
          {"type": "Zarn.Game.LearnWrite.SplinePathDrawer", "fields": {"_offset": 0.5}}],
         "children": [
          {"name": "Dot", "transform": {"p": [-2, 0, 0]},
           "components": [{"type": "Zarn.Game.LearnWrite.SplinePathSimplePoint"}]},
          {"name": "Dot", "transform": {"p": [2, 0, 0]},
           "components": [{"type": "Zarn.Game.LearnWrite.SplinePathSimplePoint"}]}]}]}]})");
  ASSERT_TRUE(content.Open());
  auto stroke = engine::Assets::LoadAssetAsync<engine::SceneObject>("letters/stroke");
  // The load is asynchronous; this Step lets it finish before the result is read.
  Step();
  ASSERT_TRUE(stroke.Result()) << stroke.error();

  // The checks below use the copy, so its references must lead to its own parts. A thumb still
  // tied to the template's ribbon would leave the copy's renderer off and its finish amount
  // unchanged.
  engine::SceneObject& copy = engine::Instantiate(*stroke.Result());
  engine::Transform& root = copy.transform();
  DragPoint& thumb = *root.GetChild(0).sceneObject().GetComponent<DragPoint>();
  auto& ribbonObject = root.GetChild(1).sceneObject();
  auto& handler = *root.GetChild(2).sceneObject().GetComponent<SplinePathPointsHandler>();
  // There is no Step after the copy is made, so this state must be in place once Instantiate
  // returns. The template gives the thumb no position and doesn't switch the renderer off: the
  // first follows from the start of the stroke, the second from the feed on the ribbon's object.
  EXPECT_EQ(thumb.transform().position(), engine::Vec3(-4, 0, 0));
  EXPECT_FALSE(ribbonObject.GetComponent<engine::MeshRenderer>()->enabled());
  ASSERT_EQ(handler.points().size(), 2u);
  // The second dot stands at x = 2, and (2 + 4) / 8 = 0.75.
  EXPECT_NEAR(handler.points()[1].projection, 0.75f, 1e-4f);

  thumb.ApplyThumbProjection({-3, 1, 0}, true);  // lenient: followed off the stroke
  // The point's x of -3 gives (-3 + 4) / 8 = 0.125; its y of 1 is off the stroke, which runs along
  // y = 0, and doesn't change the amount.
  EXPECT_FLOAT_EQ(thumb.amount(), 0.125f);
  EXPECT_TRUE(ribbonObject.GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FLOAT_EQ(ribbonObject.GetComponent<SplineSlicedMesh>()->finishAmount(), 0.125f);
  EXPECT_EQ(ribbonObject.GetComponent<SplineSlicedMesh>()->Color(), engine::Color(1, 0, 0, 1));
  // The first dot lies at (-2 + 4) / 8 = 0.25, so an amount of 0.8 is past it. Hiding shows as a
  // scale of zero.
  thumb.UpdateAmount(0.8f);
  EXPECT_EQ(root.GetChild(2).GetChild(0).localScale(), engine::Vec3()) << "the passed dot hides";
}

}  // namespace
}  // namespace Zarn::Game::LearnWrite::testing
