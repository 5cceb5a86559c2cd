#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/math/vec3.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "toolkit/splines/splines_types.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/drag_point_animator.h"
#include "toolkit/tracing/drag_point_auto_complete.h"
#include "toolkit/tracing/drag_point_events.h"
#include "toolkit/tracing/drag_point_normal.h"
#include "toolkit/tracing/drag_point_one_click_event.h"
#include "toolkit/tracing/tracing_types.h"

namespace Zarn::Game::LearnWrite::testing {

using Splines::Core::ZarnSplinePoint;
using Splines::Core::ZarnSplinePointType;

// A stroke on its own object, every point of one type.
inline Splines::ZarnSpline& Stroke(std::initializer_list<engine::Vec3> positions,
                                   ZarnSplinePointType type = ZarnSplinePointType::Spline) {
  auto& spline = engine::SceneObject::Create("stroke").AddComponent<Splines::ZarnSpline>();
  spline.points.clear();
  for (const engine::Vec3 position : positions) {
    ZarnSplinePoint point;
    point.position = position;
    point.type = type;
    spline.points.push_back(point);
  }
  return spline;
}

// A straight stroke of one segment from (-4, 0) to (4, 0): global u = (x + 4) / 8.
inline Splines::ZarnSpline& StraightStroke() {
  return Stroke({{-4, 0, 0}, {4, 0, 0}}, ZarnSplinePointType::Line);
}

// An arch of two curved segments through (-4, 0), (0, 3) and (4, 0).
inline Splines::ZarnSpline& CurvedStroke() { return Stroke({{-4, 0, 0}, {0, 3, 0}, {4, 0, 0}}); }

// The thumb's animator: the bool "Correct" and the trigger "AutoComplete", whose state plays a
// glide that drives the auto-complete's amount from 0 to 1 in half a second.
inline std::shared_ptr<const engine::AnimatorGraph> ThumbGraph() {
  auto glide = engine::AnimationClipBuilder("Glide", 0.5f)
                   .Curve("", "DragPointAutoComplete._animatorAmount",
                          engine::KeyInterpolation::Linear, {{0.0f, 0.0f}, {0.5f, 1.0f}})
                   .Build();
  return engine::AnimatorGraphBuilder()
      .Bool("Correct")
      .Trigger("AutoComplete")
      .Layer("Base Layer")
      .State("Idle")
      .Loop()
      .State("Glide", glide)
      .Transition("Idle", "Glide")
      .If("AutoComplete")
      .Build();
}

struct ThumbOptions {
  bool softError = false;
  bool pointShape = false;
  bool oneClick = false;
  bool autoComplete = false;
  bool autoCompleteStroke = true;  // the auto-complete's own reference to the stroke
  bool shake = false;              // a disabled DragPointNormal shaking the child "view"
};

// Tracing scenes: a pointer scene (orthographic camera of half height 5 at z = -10), strokes,
// and a thumb whose events are written into a journal, so a scripted drag is checked as the
// trace of what the thumb reported.
class TracingTest : public engine::testing::TestEngine {
 protected:
  TracingTest() : camera(engine::testing::CreatePointerScene()), driver(engine()) {}

  void SetUp() override {
    TestEngine::SetUp();
    engine::TypeRegistry& registry = engine::ProgramTypes::Registry();
    Splines::RegisterToolkitSplinesTypes(registry);
    RegisterToolkitTracingTypes(registry);
  }

  DragPoint& Thumb(Splines::ZarnSpline& stroke, ThumbOptions options = {});

  // "amount 0.250", "wrong 0.050", "end": the thumb's reports and the relay's drag ends.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  bool correct() const { return animator->GetBool("Correct"); }

  static std::string Entry(const char* what, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %.3f", what, static_cast<double>(value));
    return text;
  }

  engine::Camera& camera;
  engine::testing::PointerDriver driver;
  std::vector<std::string> journal;
  engine::Animator* animator = nullptr;
  DragPointEvents* events = nullptr;
  DragPointAutoComplete* autoComplete = nullptr;
  DragPointNormal* normal = nullptr;
  engine::Transform* view = nullptr;
};

inline DragPoint& TracingTest::Thumb(Splines::ZarnSpline& stroke, ThumbOptions options) {
  engine::SceneObject& thumb = engine::SceneObject::Create("thumb");
  thumb.SetActive(false);
  animator = &thumb.AddComponent<engine::Animator>();
  animator->SetGraph(ThumbGraph());
  thumb.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
  events = &thumb.AddComponent<DragPointEvents>();
  auto& thumbAnimator = thumb.AddComponent<DragPointAnimator>();
  if (options.oneClick) thumb.AddComponent<DragPointOneClickEvent>();
  auto& dragPoint = thumb.AddComponent<DragPoint>();
  dragPoint.SetSpline(&stroke);
  dragPoint.SetAnimator(&thumbAnimator);
  dragPoint.SetSoftError(options.softError);
  dragPoint.SetPointShape(options.pointShape);
  if (options.autoComplete) {
    autoComplete = &thumb.AddComponent<DragPointAutoComplete>();
    if (options.autoCompleteStroke) autoComplete->SetSpline(&stroke);
    autoComplete->SetAnimator(&thumbAnimator);
  }
  if (options.shake) {
    view = &engine::SceneObject::Create("view", thumb.transform()).transform();
    normal = &thumb.AddComponent<DragPointNormal>();
    normal->SetSpline(&stroke);
    normal->SetView(view);
    normal->SetEnabled(false);
  }
  dragPoint.OnUpdateAmount +=
      engine::Lambda([this](float u) { journal.push_back(Entry("amount", u)); });
  dragPoint.OnIncorrectAmount +=
      engine::Lambda([this](float u) { journal.push_back(Entry("wrong", u)); });
  events->dragEnd += engine::Lambda([this](engine::Vec2) { journal.push_back("end"); });
  thumb.SetActive(true);
  Step();  // Start
  return dragPoint;
}

}  // namespace Zarn::Game::LearnWrite::testing
