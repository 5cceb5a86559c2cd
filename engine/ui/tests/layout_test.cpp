/*
 * Checks where elements on a canvas end up when the screen, their anchors, their parents, the
 * scaler or a camera change. The fixture lays out a canvas on an 800 x 600 screen; a test then
 * changes some inputs, mostly runs UpdateLayoutNow(), and compares rects, anchored positions and
 * world corners with numbers worked out by hand. In the corner arrays index 0 is the lower-left
 * corner and index 2 the upper-right one. Several expected values rest on the defaults of a new
 * RectTransform: anchors and pivot in the middle, anchored position zero.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/screen.h"
#include "engine/log/log_capture.h"
#include "engine/testing/math_printers.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class LayoutTest : public testing::TestEngine {
 protected:
  // The resolution is set before the canvas is made and laid out, so a test starts from a rect of
  // 800 x 600 even if it calls no layout itself.
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(800, 600);
    canvasObject = &SceneObject::Create("canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    canvas->UpdateLayoutNow();
  }

  // Leaves the rect at its defaults, so a caller that sets just a size gets an element centred on
  // its parent: a 200 x 100 child of the canvas spans 300 .. 500 by 250 .. 350.
  RectTransform& Element(const char* name, Transform& parent) {
    SceneObject& object = SceneObject::Create(name, parent);
    return object.AddComponent<RectTransform>();
  }

  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(LayoutTest, AnOverlayCanvasCoversTheScreenInPixels) {
  const Rect own = canvas->rectTransform().rect();
  EXPECT_FLOAT_EQ(own.width, 800);
  EXPECT_FLOAT_EQ(own.height, 600);
  std::array<Vec3, 4> corners{};
  canvas->rectTransform().GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vec3(0, 0, 0));
  EXPECT_EQ(corners[2], Vec3(800, 600, 0));

  Screen::SetResolution(1000, 500);
  canvas->UpdateLayoutNow();
  canvas->rectTransform().GetWorldCorners(corners);
  EXPECT_EQ(corners[2], Vec3(1000, 500, 0));

  // A mode from content that is none of the three is taken as an overlay.
  testing::WriteAsContent(*canvas, "renderMode", static_cast<RenderMode>(7));
  // A size not used before in this test, so corners left over from the 1000 x 500 layout would
  // fail the check below.
  Screen::SetResolution(640, 480);
  // Must exist before the step, so that an exception logged while the odd mode is handled gets
  // counted.
  LogCapture log;
  // There is no UpdateLayoutNow() here: the frame itself has to pick up the new resolution.
  Step();
  EXPECT_TRUE(canvas->isOverlay());
  canvas->rectTransform().GetWorldCorners(corners);
  EXPECT_EQ(corners[2], Vec3(640, 480, 0));
  EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 lowerLeft, upperRight;  // world corners on the 800 x 600 canvas
  };
  // Size is the anchor span plus sizeDelta, and the pivot lies at the anchor point plus the
  // anchored position. Upper-right case: the pivot is at 800 - 10, 600 - 20, and the size of 100 x
  // 50 reaches back from it to 690, 530. Stretched case: 800 - 40 = 760 wide and 600 - 20 = 580
  // high, which leaves margins of 20 and 10 on either side.
  const Case cases[] = {
      {"centred point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {350, 275},
       {450, 325}},
      {"lower-left corner, pivot at its corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 50},
       {10, 20},
       {10, 20},
       {110, 70}},
      {"upper-right corner, pivot at its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {100, 50},
       {-10, -20},
       {690, 530},
       {790, 580}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -20},
       {0, 0},
       {20, 10},
       {780, 590}},
      {"stretched across, fixed height at the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 60},
       {0, 0},
       {0, 540},
       {800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform& element = Element(c.what, canvas->transform());
    element.SetAnchorMin(c.anchorMin);
    element.SetAnchorMax(c.anchorMax);
    element.SetPivot(c.pivot);
    element.SetSizeDelta(c.sizeDelta);
    element.SetAnchoredPosition(c.anchored);
    std::array<Vec3, 4> corners{};
    element.GetWorldCorners(corners);
    ExpectNear({corners[0].x, corners[0].y}, c.lowerLeft);
    ExpectNear({corners[2].x, corners[2].y}, c.upperRight);
    // The anchored position must survive the round trip through the placed transform, whatever the
    // pivot.
    ExpectNear(element.anchoredPosition(), c.anchored);
  }
}

TEST_F(LayoutTest, AnElementKeepsItsAnchoredPlaceWhenItsParentChangesSize) {
  RectTransform& panel = Element("panel", canvas->transform());
  panel.SetSizeDelta({200, 100});
  RectTransform& corner = Element("corner", panel.transform());
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetSizeDelta({20, 20});
  corner.SetAnchoredPosition({-15, -15});
  RectTransform& fill = Element("fill", panel.transform());
  fill.SetAnchorMin({0, 0});
  fill.SetAnchorMax({1, 1});
  fill.SetSizeDelta({0, 0});

  // The panel grows after its children were placed; the layout that follows has to carry the new
  // size down to them.
  panel.SetSizeDelta({400, 300});
  canvas->UpdateLayoutNow();
  std::array<Vec3, 4> corners{};
  corner.GetWorldCorners(corners);
  // The panel's centre is at 400, 300, so its upper-right corner is now at 600, 450. The child's
  // centre lies 15 inside that and its half size is 10, which puts its own corner 5 inside: 595,
  // 445.
  ExpectNear({corners[2].x, corners[2].y}, {400 + 200 - 5, 300 + 150 - 5});
  ExpectNear(corner.anchoredPosition(), {-15, -15});
  EXPECT_FLOAT_EQ(fill.rect().width, 400);
  EXPECT_FLOAT_EQ(fill.rect().height, 300);

  // Moving the transform itself moves the element.
  corner.transform().SetLocalPosition(corner.transform().localPosition() + Vec3(-5, 0, 0));
  // The anchored position follows from the local one: -15 - 5 = -20.
  ExpectNear(corner.anchoredPosition(), {-20, -15});

  corner.SetSize(RectAxis::Horizontal, 50);
  EXPECT_FLOAT_EQ(corner.rect().width, 50);
  // On a stretched axis a size is stored as the difference from the anchor span: 100 - 300 = -200.
  fill.SetSize(RectAxis::Vertical, 100);
  EXPECT_FLOAT_EQ(fill.sizeDelta().y, -200);
}

// A layout lays out only what changed since the last one; these changes reach no rect setter.
TEST_F(LayoutTest, ALaterLayoutFollowsWhatNoRectSetterSaw) {
  RectTransform& panel = Element("panel", canvas->transform());
  panel.SetSizeDelta({200, 100});
  RectTransform& other = Element("other", canvas->transform());
  other.SetSizeDelta({100, 100});
  RectTransform& corner = Element("corner", panel.transform());
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  canvas->UpdateLayoutNow();
  // The anchors sit on the panel's upper-right corner: 400 + 100, 300 + 50.
  ExpectNear(corner.transform().position().xy(), {500, 350});

  // Off while its parent grew, then switched on.
  corner.sceneObject().SetActive(false);
  panel.SetSizeDelta({400, 300});
  // This layout runs while the corner is off, so the panel's change is already dealt with when the
  // corner comes back; switching it on must itself ask for a new place.
  canvas->UpdateLayoutNow();
  corner.sceneObject().SetActive(true);
  canvas->UpdateLayoutNow();
  ExpectNear(corner.transform().position().xy(), {600, 450});

  // Its parent's size written past the setter, as an animator's curve on the field does.
  testing::WriteAsContent(panel, "sizeDelta", Vec2(200, 100));
  // Announces the raw write. It has to come before the layout that is meant to notice it.
  World::NoteFieldsWritten();
  canvas->UpdateLayoutNow();
  ExpectNear(corner.transform().position().xy(), {500, 350});

  // Moved under a smaller parent, keeping its local place until the layout.
  corner.transform().SetParent(&other.transform(), false);
  canvas->UpdateLayoutNow();
  // The new parent is 100 x 100 around 400, 300, so its upper-right corner is at 450, 350.
  ExpectNear(corner.transform().position().xy(), {450, 350});
  // A second layout with nothing changed must leave the element where it is, not shift it again.
  canvas->UpdateLayoutNow();
  ExpectNear(corner.transform().position().xy(), {450, 350});

  // Its parent's rect gone: its anchors meet at the parent's pivot.
  DestroyNow(other);
  canvas->UpdateLayoutNow();
  // Just the RectTransform of the parent was destroyed; its object and transform remain, with the
  // pivot still at 400, 300.
  ExpectNear(corner.transform().position().xy(), {400, 300});
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndReadBackAfterASet) {
  // The canvas is 800 x 600 with its origin at the lower-left corner.
  struct Case {
    Vec2 anchorMin, anchorMax, pivot;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {0.5f, 0.5f}},                // stretched
      {{0, 0}, {1, 1}, {0.0f, 1.0f}},                // stretched, pivot at a corner
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}},  // pinned to the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pivot));
    RectTransform& panel = Element("panel", canvas->transform());
    panel.SetAnchorMin(c.anchorMin);
    panel.SetAnchorMax(c.anchorMax);
    panel.SetPivot(c.pivot);
    panel.SetSizeDelta({40, 60});
    panel.SetAnchoredPosition({5, -5});
    // Kept to show that moving the lower-left corner leaves the upper-right one alone.
    std::array<Vec3, 4> before{};
    panel.GetWorldCorners(before);

    panel.SetOffsetMin({10, 20});
    ExpectNear(panel.offsetMin(), {10, 20});
    std::array<Vec3, 4> corners{};
    panel.GetWorldCorners(corners);
    // Offsets count from the anchor points in canvas pixels: 0, 0 for the stretched cases, 400,
    // 300 for the pinned one.
    const Vec2 lowerAnchor = Vec2::Scale({800, 600}, c.anchorMin);
    ExpectNear({corners[0].x, corners[0].y}, lowerAnchor + Vec2(10, 20));
    ExpectNear({corners[2].x, corners[2].y}, {before[2].x, before[2].y});  // the other corner stays

    panel.SetOffsetMax({-30, -40});
    ExpectNear(panel.offsetMax(), {-30, -40});
    ExpectNear(panel.offsetMin(), {10, 20});
    panel.GetWorldCorners(corners);
    const Vec2 upperAnchor = Vec2::Scale({800, 600}, c.anchorMax);
    // In the pinned case the corners have crossed: lower-left 410, 320 and upper-right 370, 260, a
    // size of -40 x -60. The offsets must hold for such a negative size too.
    ExpectNear({corners[2].x, corners[2].y}, upperAnchor + Vec2(-30, -40));
    ExpectNear({corners[0].x, corners[0].y}, lowerAnchor + Vec2(10, 20));
    DestroyNow(panel.sceneObject());
  }
}

TEST_F(LayoutTest, TheScalerKeepsTheReferenceResolutionsProportions) {
  CanvasScaler& scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler.SetReferenceResolution({1600, 1200});
  struct Case {
    int width, height;
    float match, factor;
  };
  // The factor blends the width and height ratios by powers, not by an average. For 3200 x 600 the
  // ratios are 2 and 0.5, and a match of 0.5 gives sqrt(2 * 0.5) = 1, where an average would give
  // 1.25. For 1600 x 2400 they are 1 and 2, which gives sqrt(2).
  const Case cases[] = {
      {800, 600, 0.0f, 0.5f},  {3200, 1200, 0.0f, 2.0f}, {3200, 1200, 1.0f, 1.0f},
      {3200, 600, 0.5f, 1.0f}, {1600, 2400, 1.0f, 2.0f}, {1600, 2400, 0.5f, 1.41421356f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::SetResolution(c.width, c.height);
    scaler.SetMatchWidthOrHeight(c.match);
    canvas->UpdateLayoutNow();
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    const Rect own = canvas->rectTransform().rect();
    // The canvas's own rect is in scaled units: at a factor of 0.5 a screen 800 pixels wide is
    // 1600 units.
    EXPECT_NEAR(own.width * canvas->scaleFactor(), static_cast<float>(c.width), 1e-2f);
  }
  scaler.SetScaleMode(ScaleMode::ConstantPixelSize);
  scaler.SetScaleFactor(3.0f);
  canvas->UpdateLayoutNow();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
}

TEST_F(LayoutTest, ACameraCanvasFillsItsCamerasView) {
  SceneObject& eye = SceneObject::Create("eye");
  // Off the origin in x and y, so a canvas that ignored its camera's place would miss the view.
  eye.transform().SetPosition({5, 5, -10});
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(3);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(&camera);
  canvas->SetPlaneDistance(10);
  canvas->UpdateLayoutNow();
  std::array<Vec3, 4> corners{};
  canvas->rectTransform().GetWorldCorners(corners);
  // Projecting the corners back to the screen tests the fit without working out the view's size in
  // world units.
  const Vec3 lowerLeft = camera.WorldToScreenPoint(corners[0]);
  const Vec3 upperRight = camera.WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(lowerLeft.x, 0, 1e-2f);
  EXPECT_NEAR(lowerLeft.y, 0, 1e-2f);
  EXPECT_NEAR(upperRight.x, 800, 1e-2f);
  EXPECT_NEAR(upperRight.y, 600, 1e-2f);
  // The camera is at z = -10 and the plane 10 in front of it.
  EXPECT_NEAR(corners[0].z, 0, 1e-4f);
  EXPECT_TRUE(canvas->IsDrawnBy(camera));
  EXPECT_FALSE(canvas->IsDrawnBy(testing::CreatePointerScene()));
}

}  // namespace
}  // namespace engine
