// The stamp placers as a painter drives them, one table of strokes across the three families:
// where stamps land and how many, what a still or small move does, the growing stamp, random
// turns, colours, patterns and materials, and the pools and tools content can get wrong.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/runtime/random.h"
#include "minigames/creative/painting_tools/coloring_tool_controller.h"
#include "minigames/creative/painting_tools/stamp_tool_controllers.h"
#include "stage_fixture.h"

namespace TuffinWickley::Minigames {
namespace {

using engine::Vec2;

// A tool described once for every family.
struct Tool {
  // The coloring enum stands for all three families; Begin assigns it straight to each options
  // record.
  Coloring::PaintTool type = Coloring::PaintTool::Brush;
  Vec2 size{0.5f, 0.5f};
  Vec2 scale{2.0f, 3.0f};
  bool tile = false;
  bool move = true;
  bool once = false;
  bool animated = false;
  bool randomRotate = false;
  std::int32_t repeatCount = 10;
  // With this spacing a move of 1 asks for ceil(1 / 0.25) + 1 = 5 stamps, which is more than a
  // pool of 4 holds.
  float repeatDist = 0.25f;
  float minDist = 0.05f;
  float animationDuration = 0.1f;
};

// One family's placer behind the calls a painter makes.
class Family {
 public:
  virtual ~Family() = default;
  virtual void Begin(const Tool& tool, Vec2 p) = 0;
  virtual void Paint(Vec2 p) = 0;
  virtual void End() = 0;
  virtual std::span<const engine::Ref<engine::SpriteRenderer>> Stamps() const = 0;
  virtual Vec2 Prev() const = 0;
  // The shape and math placers leave the stamps past a move's count as they were.
  virtual bool KeepsStampsPastCount() const = 0;
  virtual bool Growing() const = 0;
};

// Adapts a controller and its options record to the Family calls. It keeps a reference to the
// controller, which belongs to the instantiated stage, and owns only the options. Members that not
// every family has are reached through requires checks, so one template serves all three.
template <class Controller, class Options>
class FamilyOf : public Family {
 public:
  FamilyOf(Controller& controller, engine::Sprite* brush, engine::Sprite* stamp)
      : _controller(controller), _brush(brush), _stamp(stamp) {
    // Done once here, so a family is ready for its first stroke as soon as Make returns it.
    _controller.Initialize();
  }

  void Begin(const Tool& tool, Vec2 p) override {
    // One record for every stroke, as a painter keeps its tool list.
    if (!_options) _options = std::make_unique<Options>();
    Options& o = *_options;
    // Resets every field in place, so nothing carries over from the last tool while the record
    // keeps its address. The test for one log per tool begins three strokes with this same record.
    o = Options{};
    o._type = tool.type;
    o._size = tool.size;
    o._scale = tool.scale;
    o._tile = tool.tile;
    o._move = tool.move;
    o._once = tool.once;
    o._repeatCount = tool.repeatCount;
    o._repeatDist = tool.repeatDist;
    o._brushSprite = _brush;
    o._stampSprite = _stamp;
    // An options type without _animated skips all four fields, so a Tool that asks for growth or
    // random turns paints plainly there. A type that has _animated must have the other three as
    // well, or this does not compile.
    if constexpr (requires { o._animated; }) {
      o._animated = tool.animated;
      o._randomRotate = tool.randomRotate;
      o._minDist = tool.minDist;
      o._animationDuration = tool.animationDuration;
    }
    _controller.BeginPaint(o, p);
  }
  void Paint(Vec2 p) override { _controller.Paint(p); }
  void End() override { _controller.EndPaint(); }
  std::span<const engine::Ref<engine::SpriteRenderer>> Stamps() const override {
    return _controller.SpriteRenderers();
  }
  Vec2 Prev() const override { return _controller.PrevWorldPos(); }
  // True for every controller but the coloring one, which hides the stamps beyond the count of a
  // move.
  bool KeepsStampsPastCount() const override {
    return !std::is_same_v<Controller, Coloring::ToolController>;
  }
  bool Growing() const override {
    // A controller with no AnimationRunning call has no growth to report, so it answers false.
    if constexpr (requires { _controller.AnimationRunning(); }) {
      return _controller.AnimationRunning();
    } else {
      return false;
    }
  }

 private:
  Controller& _controller;
  engine::Sprite* _brush;
  engine::Sprite* _stamp;
  std::unique_ptr<Options> _options;
};

class ToolControllerTest : public testing::StageTest {
 protected:
  // Instantiates a new stage on each call, so no stamp state passes from one family or case to the
  // next. A name other than the first two falls through to ColoringMath, and the pool must be a
  // size the fixture registered.
  std::unique_ptr<Family> Make(std::string_view family, int pool) {
    if (family == "Coloring") {
      return std::make_unique<FamilyOf<Coloring::ToolController, Coloring::ToolOptions>>(
          MakeStage<Coloring::ToolController>(family, pool), brush, stampSprite);
    }
    if (family == "ShapeCreate") {
      return std::make_unique<FamilyOf<ShapeCreate::ToolController, ShapeCreate::ToolOptions>>(
          MakeStage<ShapeCreate::ToolController>(family, pool), brush, stampSprite);
    }
    return std::make_unique<FamilyOf<ColoringMath::ToolController, ColoringMath::ToolOptions>>(
        MakeStage<ColoringMath::ToolController>(family, pool), brush, stampSprite);
  }

  // Visibility is read from the renderer's enabled flag, in pool order, so one vector comparison
  // checks the whole pool.
  static std::vector<bool> Shown(const Family& family) {
    std::vector<bool> shown;
    for (const auto& stamp : family.Stamps()) shown.push_back(stamp->enabled());
    return shown;
  }
  static Vec2 At(const Family& family, std::size_t i) {
    const engine::Vec3 p = family.Stamps()[i]->transform().localPosition();
    return {p.x, p.y};
  }
};

constexpr const char* kFamilies[] = {"Coloring", "ShapeCreate", "ColoringMath"};

// Positions come from float division and scaling, so they are compared within 1e-5 and not
// exactly.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(ToolControllerTest, AStrokeStartShowsStampZeroDressedForTheTool) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    EXPECT_EQ(Shown(*family), (std::vector<bool>{false, false, false, false}));
    for (std::size_t i = 0; i < 4; ++i) {
      // Sorting follows the pool index, so a stamp later in the list has the higher order.
      EXPECT_EQ(family->Stamps()[i]->sortingOrder(), static_cast<int>(i));
    }

    Tool tool;
    tool.tile = true;
    family->Begin(tool, {1.5f, -2.0f});
    EXPECT_EQ(Shown(*family), (std::vector<bool>{true, false, false, false}));
    // The whole pool is dressed and moved to the start point although only stamp 0 is visible.
    // Later moves can then show further stamps without dressing them again.
    for (const auto& stamp : family->Stamps()) {
      EXPECT_EQ(stamp->sprite(), brush);
      EXPECT_EQ(stamp->drawMode(), engine::SpriteDrawMode::Tiled);
      ExpectNear(stamp->size(), tool.size);
      const engine::Vec3 scale = stamp->transform().localScale();
      EXPECT_EQ(scale, engine::Vec3(2.0f, 3.0f, 0.0f));
      ExpectNear(Vec2(stamp->transform().localPosition().x, stamp->transform().localPosition().y),
                 {1.5f, -2.0f});
    }
    ExpectNear(family->Prev(), {1.5f, -2.0f});

    // A stamp tool draws its stamp sprite, stretched; a tool that does not move stays centred.
    tool.type = Coloring::PaintTool::Stamp;
    tool.tile = false;
    tool.move = false;
    // Begins again without ending the first stroke, so the start itself has to replace the sprite,
    // the draw mode and the position of the stroke before.
    family->Begin(tool, {1.5f, -2.0f});
    EXPECT_EQ(family->Stamps()[0]->sprite(), stampSprite);
    EXPECT_EQ(family->Stamps()[0]->drawMode(), engine::SpriteDrawMode::Sliced);
    ExpectNear(At(*family, 0), {0.0f, 0.0f});

    family->End();
    EXPECT_EQ(Shown(*family), (std::vector<bool>{false, false, false, false}));
  }
}

struct MoveCase {
  const char* name;
  int pool;
  std::int32_t repeatCount;
  float repeatDist;
  Vec2 to;
  int count;  // stamps placed, from the stroke start (0, 0) toward `to`
};

// The count is ceil(distance / spacing) + 1, held to the smaller of the tool's count per frame and
// the pool. For a move of 1 at 0.25 that is ceil(4) + 1 = 5, with stamps at 0, 0.2, 0.4, 0.6 and
// 0.8. The end point itself gets no stamp, as it is where the next move starts.
TEST_F(ToolControllerTest, AMovePlacesSpacedStampsUpToTheTwoCaps) {
  // The spacing of 1e-30 gives a quotient near 1e30, far beyond a 32-bit integer, so the cap has
  // to apply before the conversion. Spacings of zero, below zero, infinity and NaN go straight to
  // the cap: 6 per frame with a pool of 10 gives 6, and 10 per frame with a pool of 4 gives 4.
  const std::vector<MoveCase> cases{
      {"spacing 0.25 over a move of 1: five stamps", 10, 10, 0.25f, {1.0f, 0.0f}, 5},
      {"a diagonal move of 0.5: ceil(2.0) + 1", 10, 10, 0.25f, {0.3f, 0.4f}, 3},
      {"capped by the tool's count per frame", 10, 3, 0.25f, {1.0f, 0.0f}, 3},
      {"capped by the pool", 4, 10, 0.25f, {1.0f, 0.0f}, 4},
      {"a spacing of 0 takes the most a frame allows", 10, 6, 0.0f, {1.0f, 0.0f}, 6},
      {"a negative spacing too", 4, 10, -1.0f, {1.0f, 0.0f}, 4},
      {"an endless spacing too", 10, 7, INFINITY, {1.0f, 0.0f}, 7},
      {"not-a-number spacing too", 10, 2, NAN, {1.0f, 0.0f}, 2},
      {"a tiny spacing is capped, never cast", 10, 10, 1e-30f, {1.0f, 0.0f}, 10},
      {"a count of 0 per frame places nothing", 10, 0, 0.25f, {1.0f, 0.0f}, 0},
  };
  for (const char* name : kFamilies) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.name);
      const std::unique_ptr<Family> family = Make(name, c.pool);
      Tool tool;
      tool.repeatCount = c.repeatCount;
      tool.repeatDist = c.repeatDist;
      family->Begin(tool, {0.0f, 0.0f});
      // Mark every stamp, to see which ones the move leaves alone.
      for (const auto& stamp : family->Stamps()) stamp->SetEnabled(true);
      family->Paint(c.to);
      const std::vector<bool> shown = Shown(*family);
      for (int i = 0; i < c.pool; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i < c.count) {
          EXPECT_TRUE(shown[index]) << i;
          // Divides by the count and not by count - 1, so t stays below 1. A count of 0 never gets
          // here, which keeps the division valid.
          const float t = static_cast<float>(i) / static_cast<float>(c.count);
          ExpectNear(At(*family, index), c.to * t);
        } else {
          // Every stamp was switched on before the move, so one that is now off was hidden by
          // Paint itself.
          EXPECT_EQ(shown[index], family->KeepsStampsPastCount()) << i;
        }
      }
      // The previous point reaches the target even when the caps cut the stamps short or allow
      // none, so the next move is measured from there.
      ExpectNear(family->Prev(), c.to);
    }
  }
}

// Holds the stamps at the origin while the finger travels 1 unit. That move calls for five stamps,
// which the pool cuts to four, so the coloring placer shows all of them. The other two keep just
// stamp 0 from the stroke start. The previous point follows the finger in each family.
TEST_F(ToolControllerTest, AToolThatDoesNotMoveLeavesItsStampsAtTheCentre) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    Tool tool;
    tool.move = false;
    family->Begin(tool, {0.5f, 0.5f});
    family->Paint({1.5f, 0.5f});
    // The coloring placer shows the move's stamps where they are; the shape and math placers
    // place and show stamps only for a tool that moves or grows.
    const std::vector<bool> expected = family->KeepsStampsPastCount()
                                           ? std::vector<bool>{true, false, false, false}
                                           : std::vector<bool>{true, true, true, true};
    EXPECT_EQ(Shown(*family), expected);
    for (std::size_t i = 0; i < 4; ++i) ExpectNear(At(*family, i), {0.0f, 0.0f});
    ExpectNear(family->Prev(), {1.5f, 0.5f});
  }
}

// Guards against a log line for every stroke or frame: three strokes with the same bad tool must
// leave one error.
TEST_F(ToolControllerTest, AnUnusableSpacingIsLoggedOncePerTool) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    // Cleared for each family, as the count below would otherwise include the errors of the
    // families before.
    logs().Clear();
    const std::unique_ptr<Family> family = Make(name, 4);
    Tool tool;
    tool.repeatDist = 0.0f;
    for (int stroke = 0; stroke < 3; ++stroke) {
      family->Begin(tool, {0.0f, 0.0f});
      family->Paint({1.0f, 0.0f});
      family->End();
    }
    EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "_repeatDist is 0"));
    // The line says which stage's placer it is about.
    for (const engine::LogRecord& record : logs().Records()) {
      // The match stops after the opening of the id, because the number differs from one
      // instantiated stage to the next.
      EXPECT_NE(record.context.find(std::string(name) + ".ToolController 'Stage' (id "),
                std::string::npos)
          << record.context;
    }
  }
}

// A Paint at the start point has a distance of 0, so it places nothing and also hides stamp 0,
// which the stroke start had shown.
TEST_F(ToolControllerTest, AStillFingerHidesTheStampsAndKeepsThePreviousPoint) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    family->Begin(Tool{}, {0.25f, 0.25f});
    family->Paint({0.25f, 0.25f});
    EXPECT_EQ(Shown(*family), (std::vector<bool>{false, false, false, false}));
    ExpectNear(family->Prev(), {0.25f, 0.25f});
  }
}

// The previous point must stay put while a move is too small. The second Paint is then measured
// from 0 and its 0.06 passes the minimum of 0.05. If the point had followed to 0.03, each step
// would measure 0.03 and a slow finger would never paint.
TEST_F(ToolControllerTest, SmallMovesAddUpUntilTheyPassTheMinimumDistance) {
  for (const char* name : {"ShapeCreate", "ColoringMath"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 10);
    family->Begin(Tool{}, {0.0f, 0.0f});
    family->Paint({0.03f, 0.0f});
    EXPECT_EQ(Shown(*family), std::vector<bool>(10, false)) << "0.03 is not past 0.05";
    ExpectNear(family->Prev(), {0.0f, 0.0f});
    family->Paint({0.06f, 0.0f});
    EXPECT_TRUE(Shown(*family)[0]);
    EXPECT_TRUE(Shown(*family)[1]) << "ceil(0.06 / 0.25) + 1 stamps";
    EXPECT_FALSE(Shown(*family)[2]);
    // Two stamps share the move of 0.06, so stamp 1 sits at 1 / 2 of it, which is 0.03.
    ExpectNear(At(*family, 1), {0.03f, 0.0f});
    ExpectNear(family->Prev(), {0.06f, 0.0f});
  }
  // The coloring placer has no minimum: any move of more than 1e-5 places stamps.
  const std::unique_ptr<Family> coloring = Make("Coloring", 10);
  // The same first step of 0.03 that the other two placers hold back is painted here at once, and
  // the previous point moves with it.
  coloring->Begin(Tool{}, {0.0f, 0.0f});
  coloring->Paint({0.03f, 0.0f});
  EXPECT_TRUE(Shown(*coloring)[0]);
  ExpectNear(coloring->Prev(), {0.03f, 0.0f});
}

// A once tool ignores Paint altogether: stamp 0 stays visible and the previous point stays at the
// start. This differs from a tool that merely does not move, whose previous point follows the
// finger.
TEST_F(ToolControllerTest, AOnceToolAddsNothingAfterItsStart) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    Tool fill;
    fill.move = false;
    fill.once = true;
    family->Begin(fill, {0.5f, 0.5f});
    family->Paint({2.0f, 2.0f});
    EXPECT_EQ(Shown(*family), (std::vector<bool>{true, false, false, false}));
    ExpectNear(At(*family, 0), {0.0f, 0.0f});
    ExpectNear(family->Prev(), {0.5f, 0.5f});
  }
}

// An empty pool has no stamp 0 to dress or grow, so the stroke start, the growth and the moves
// must all do without it. The previous point still has to advance.
TEST_F(ToolControllerTest, APoolOfNoStampsPlacesNothingAndStillFollowsTheFinger) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 0);
    Tool tool;
    tool.animated = true;
    family->Begin(tool, {0.0f, 0.0f});
    // Longer than the default growth time of 0.1, so the three Paints come at the points where a
    // filled pool would reach full size, end its growth and place a plain move.
    StepSeconds(0.2);
    family->Paint({1.0f, 0.0f});
    family->Paint({2.0f, 0.0f});
    family->Paint({3.0f, 0.0f});
    ExpectNear(family->Prev(), {3.0f, 0.0f});
    family->End();
  }
}

TEST_F(ToolControllerTest, APlacerWithoutABrushMaterialSaysSoAndStillPaints) {
  // Generic over placer and options, since the three families share call names but no base class.
  // The tool is bound by reference and lives until the whole stroke has ended.
  const auto stroke = [](auto& placer, const auto& tool) {
    placer.Initialize();
    placer.BeginPaint(tool, {0.0f, 0.0f});
    placer.Paint({1.0f, 0.0f});
    EXPECT_NEAR(placer.PrevWorldPos().x, 1.0f, 1e-6f);
    placer.EndPaint();
  };
  engine::SceneObject& stage = engine::SceneObject::Create("Stage");
  // Components added directly get none of the template's fields, so these placers have neither
  // stamps nor materials.
  auto& coloring = stage.AddComponent<Coloring::ToolController>();
  stroke(coloring, Coloring::ToolOptions{});
  EXPECT_EQ(coloring.SharedMaterial(), nullptr);
  auto& shape = stage.AddComponent<ShapeCreate::ToolController>();
  stroke(shape, ShapeCreate::ToolOptions{});
  EXPECT_EQ(shape.SharedDrawMaterial(), nullptr);
  auto& math = stage.AddComponent<ColoringMath::ToolController>();
  ColoringMath::ToolOptions eraser;
  // Starts the math placer on its erase path, so the missing erase material is met during the
  // stroke as well.
  eraser._erase = true;
  stroke(math, eraser);
  EXPECT_EQ(math.SharedEraseMaterial(), nullptr);

  const std::vector<engine::LogRecord> records = logs().Records();
  // One record for each placer and nothing else: the math placer uses two materials but reports
  // their absence once, and the default tools add no spacing error.
  ASSERT_EQ(records.size(), 3u);
  for (const engine::LogRecord& record : records) {
    EXPECT_EQ(record.level, engine::LogLevel::Error);
    EXPECT_EQ(record.message, "ToolController: no brush material; the stamps keep their own");
    EXPECT_NE(record.context.find("ToolController 'Stage' (id "), std::string::npos);
  }
}

// Covers a Paint before the first stroke and one after a stroke has ended. The previous point
// stays at (0, 0), where a Paint that got through would have left (1, 1).
TEST_F(ToolControllerTest, PaintWithoutAStrokeDoesNothing) {
  for (const char* name : kFamilies) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    family->Paint({1.0f, 1.0f});
    family->Begin(Tool{}, {0.0f, 0.0f});
    family->End();
    family->Paint({1.0f, 1.0f});
    EXPECT_EQ(Shown(*family), (std::vector<bool>{false, false, false, false}));
    ExpectNear(family->Prev(), {0.0f, 0.0f});
  }
}

// Growth scales stamp 0 by t squared times the tool's scale, with t the elapsed time over the
// growth time, at most 1. At 0.03 s of 0.1, t is 0.3 and the scale is 0.09 * (2, 3) = (0.18,
// 0.27). At 0.08 s it is 0.64 * (2, 3) = (1.28, 1.92), and at 0.12 s the full (2, 3).
TEST_F(ToolControllerTest, AnAnimatedStampGrowsOverFramesOfUnevenLength) {
  for (const char* name : {"ShapeCreate", "ColoringMath"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    Tool tool;
    tool.animated = true;
    tool.move = false;  // an animated stamp starts where the finger is all the same
    tool.animationDuration = 0.1f;
    family->Begin(tool, {1.0f, 1.0f});
    const auto scaleOf = [&] { return family->Stamps()[0]->transform().localScale(); };
    // Growth starts from a small fixed scale and not from zero, whatever scale the tool asks for.
    EXPECT_EQ(scaleOf(), engine::Vec3(0.01f, 0.01f, 0.0f));
    ExpectNear(At(*family, 0), {1.0f, 1.0f});
    EXPECT_TRUE(family->Growing());

    // Frames of 0.03 s, 0.05 s and 0.04 s: t = 0.3, 0.8, then past the growth time, full.
    const struct {
      double frame;
      float t;
    } frames[] = {{0.03, 0.3f}, {0.05, 0.8f}, {0.04, 1.0f}};
    for (const auto& frame : frames) {
      // Time has to pass before the Paint that reads it. The uneven frames show that growth
      // follows elapsed time and not the number of Paints.
      engine().Tick(frame.frame);
      family->Paint({1.2f, 1.0f});
      const float grown = frame.t * frame.t;
      EXPECT_NEAR(scaleOf().x, grown * 2.0f, 1e-5f);
      EXPECT_NEAR(scaleOf().y, grown * 3.0f, 1e-5f);
      // From the second frame on the finger rests at 1.2, which would hide the stamps of a plain
      // tool. A growing stamp has to stay visible through that.
      EXPECT_TRUE(Shown(*family)[0]);
      EXPECT_TRUE(family->Growing()) << "running until the Paint after the growth";
      EXPECT_FALSE(Shown(*family)[1]);
    }
    // The finger is followed during growth too, so the first plain move starts at 1.2 and not at
    // the stroke start.
    ExpectNear(family->Prev(), {1.2f, 1.0f});

    // The next Paint ends the growth and places stamps as a plain tool does.
    engine().Tick(0.5);
    // A move of 0.5 from 1.2 places three stamps, at 1.2 plus 0, 1/3 and 2/3 of 0.5. They spread
    // out although the tool does not move, because growing tools place their stamps along the
    // finger as well.
    family->Paint({1.7f, 1.0f});
    EXPECT_FALSE(family->Growing());
    EXPECT_EQ(Shown(*family), (std::vector<bool>{true, true, true, false})) << "ceil(2) + 1";
    ExpectNear(At(*family, 1), {1.2f + 0.5f / 3.0f, 1.0f});
    EXPECT_NEAR(scaleOf().x, 2.0f, 1e-5f);
    EXPECT_NEAR(family->Stamps()[1]->transform().localScale().x, 0.01f, 1e-7f)
        << "the other stamps keep their start scale";
  }
}

// Dividing by a duration of zero, or by NaN, gives no usable t, so such growth must count as
// complete at once. NaN needs its own case because it compares false with everything, including a
// test for zero or less.
TEST_F(ToolControllerTest, AGrowthTimeOfZeroOrLessIsCompleteAtTheFirstPaint) {
  for (const float duration : {0.0f, -1.0f, NAN}) {
    SCOPED_TRACE(duration);
    const std::unique_ptr<Family> family = Make("ShapeCreate", 4);
    Tool tool;
    tool.animated = true;
    tool.animationDuration = duration;
    family->Begin(tool, {0.0f, 0.0f});
    // A frame of no length keeps the elapsed time at 0, so the full scale can only come from how
    // the duration is handled.
    engine().Tick(0.0);
    family->Paint({0.0f, 0.0f});
    EXPECT_EQ(family->Stamps()[0]->transform().localScale(), engine::Vec3(2.0f, 3.0f, 0.0f));
    // Growth still reports as running in the Paint that reaches full size, and the next Paint ends
    // it, the same order as with a positive duration.
    EXPECT_TRUE(family->Growing());
    family->Paint({0.0f, 0.0f});
    EXPECT_FALSE(family->Growing());
  }
}

// Each stroke start draws one whole number of degrees for every stamp in the pool, visible or not,
// so two strokes over four stamps use up the eight scripted values.
TEST_F(ToolControllerTest, RandomTurnsAreWholeDegreesDrawnPerStampAtEachStrokeStart) {
  for (const char* name : {"ShapeCreate", "ColoringMath"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<Family> family = Make(name, 4);
    Tool tool;
    tool.randomRotate = true;
    // Both ends of [0, 360): the script refuses 360, so no draw could give it.
    engine::Random::Global().ScriptInts({0, 359, 90, 180, 359, 1, 0, 45});
    family->Begin(tool, {0.0f, 0.0f});
    const float first[] = {0.0f, 359.0f, 90.0f, 180.0f};
    for (std::size_t i = 0; i < 4; ++i) {
      const engine::Quat expected = engine::Quat::Euler(0.0f, 0.0f, first[i]);
      // A quaternion and its negation are the same rotation, so the dot product is taken without
      // its sign; 1 means the turns match.
      EXPECT_NEAR(std::abs(engine::Quat::Dot(family->Stamps()[i]->transform().localRotation(),
                                             expected)),
                  1.0f, 1e-5f)
          << i;
    }
    family->End();
    family->Begin(tool, {0.0f, 0.0f});
    EXPECT_EQ(engine::Random::Global().ScriptedRemaining(), 0u) << "four fresh draws";

    tool.randomRotate = false;
    // The stamps still hold the last stroke's turns, so a tool without random turns has to set
    // them back to identity.
    family->Begin(tool, {0.0f, 0.0f});
    for (const auto& stamp : family->Stamps()) {
      EXPECT_EQ(stamp->transform().localRotation(), engine::Quat::identity);
    }
  }
}

// Colour goes onto each renderer, while the pattern goes onto the one material copy that all the
// stamps share. A setting left on that copy would show in the next stroke, so every stroke start
// has to write or clear it.
TEST_F(ToolControllerTest, ColoringStampsTakeTheToolColourOpacityAndPattern) {
  auto& placer = MakeStage<Coloring::ToolController>("Coloring", 4);
  placer.Initialize();
  engine::Material* shared = placer.SharedMaterial();
  ASSERT_NE(shared, nullptr);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Hardness"), 1.0f) << "a copy of the brush template";
  for (const auto& stamp : placer.SpriteRenderers()) EXPECT_EQ(stamp->sharedMaterial(), shared);

  Coloring::ToolOptions tool;
  tool._color = {0.2f, 0.4f, 0.6f, 1.0f};
  tool._defaultColor = {0.9f, 0.8f, 0.7f, 1.0f};
  tool._alpha = 0.5f;
  tool._usePattern = true;
  tool._patternSprite = brush;
  tool._patternScale = {3.0f, 2.0f};
  placer.BeginPaint(tool, {0.0f, 0.0f});
  // The tool colour has an alpha of 1, so the 0.5 here comes from _alpha. Stamp 2 is checked to
  // show that hidden stamps are tinted too.
  EXPECT_EQ(placer.SpriteRenderers()[2]->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
  // The pattern is given as a sprite, but the material receives the texture behind it.
  EXPECT_EQ(shared->GetTexture("_PatternTex"), brushTexture);
  ExpectNear(shared->GetTextureScale("_PatternTex"), {3.0f, 2.0f});

  tool._useDefaultColor = true;
  tool._usePattern = false;
  // The pattern sprite is still set on the tool, so the flag alone must clear what the first
  // stroke left on the material.
  placer.BeginPaint(tool, {0.0f, 0.0f});
  EXPECT_EQ(placer.SpriteRenderers()[0]->color(), engine::Color(0.9f, 0.8f, 0.7f, 0.5f));
  EXPECT_EQ(shared->GetTexture("_PatternTex"), nullptr) << "no pattern unless asked for";

  tool._usePattern = true;
  tool._patternSprite = nullptr;
  placer.BeginPaint(tool, {0.0f, 0.0f});
  EXPECT_EQ(shared->GetTexture("_PatternTex"), nullptr) << "asked for, but there is none";
}

// Colour and pattern go through the same index rules but fall back differently, the colour to the
// tool's default and the pattern to none.
TEST_F(ToolControllerTest, ShapeAndMathToolColoursAndPatternsFallBackToTheDefaults) {
  auto& palette = Load<ShapeCreate::ColorCollection>("palettes/shape");
  auto& patterns = Load<ShapeCreate::TextureCollection>("patterns/shape");
  engine::Texture* pattern = patterns.Textures()[0].get();
  ASSERT_NE(pattern, nullptr);
  const engine::Color fallback{0.5f, 0.5f, 0.5f, 1.0f};

  struct ColourCase {
    const char* name;
    bool withPalette;
    std::int32_t index;
    engine::Color color;
    bool logged;
  };
  const std::vector<ColourCase> cases{
      {"an entry of the palette", true, 1, {0, 1, 0, 1}, false},
      {"index -1 with a palette", true, -1, fallback, false},
      {"no palette", false, 1, fallback, false},
      {"an index past the palette", true, 2, fallback, true},
      {"an index below -1", true, -2, fallback, true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    logs().Clear();
    ShapeCreate::ToolOptions tool;
    tool.name = "Pencil";
    tool._defaultColor = fallback;
    tool._colorIndex = c.index;
    // The palette has two entries and the pattern set one, so index 1 picks a colour but is past
    // the patterns. That is why Pattern gives none in every case.
    tool._patternIndex = c.index;
    if (c.withPalette) {
      tool.colorCollection = &palette;
      tool.patternCollection = &patterns;
    }
    EXPECT_EQ(tool.Color(), c.color);
    EXPECT_EQ(tool.Pattern(), nullptr) << "the set has one entry";
    // Looks for the _colorIndex text and not for just any error, because the pattern lookup can
    // log its own line for the same index.
    EXPECT_EQ(logs().Contains(engine::LogLevel::Error, "ToolOptions 'Pencil': _colorIndex"),
              c.logged);
  }
  ShapeCreate::ToolOptions first;
  first.patternCollection = &patterns;
  EXPECT_EQ(first.Pattern(), pattern) << "index 0 by default";
}

// The texture scale is the pattern scale times the compensation, component by component: (2 * 1.5,
// 3 * 1) = (3, 3).
TEST_F(ToolControllerTest, ShapeStampsTakeThePatternScaledByTheAspectCompensation) {
  auto& patterns = Load<ShapeCreate::TextureCollection>("patterns/shape");
  engine::Texture* pattern = patterns.Textures()[0].get();
  auto& placer = MakeStage<ShapeCreate::ToolController>("ShapeCreate", 4);
  placer.Initialize();
  ShapeCreate::ToolOptions tool;
  tool._alpha = 0.25f;
  tool._defaultColor = {0.1f, 0.2f, 0.3f, 1.0f};
  tool.patternCollection = &patterns;
  tool._patternScale = {2.0f, 3.0f};
  tool._compensationScale = {1.5f, 1.0f};
  placer.BeginPaint(tool, {0.0f, 0.0f});
  engine::Material* shared = placer.SharedDrawMaterial();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetTexture("_PatternTex"), pattern);
  ExpectNear(shared->GetTextureScale("_PatternTex"), {3.0f, 3.0f});
  EXPECT_FALSE(shared->HasProperty("_PaperTex")) << "the shape tools have no paper";
  EXPECT_EQ(placer.SpriteRenderers()[3]->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.25f));

  // With -1 the set is still attached but nothing is chosen, so the stroke start has to take the
  // earlier pattern off the shared material.
  tool._patternIndex = -1;
  placer.BeginPaint(tool, {0.0f, 0.0f});
  EXPECT_EQ(shared->GetTexture("_PatternTex"), nullptr);
}

// The math placer keeps two material copies and switches the whole pool between them at each
// stroke start. Its Rendering flag tells whether there are stamps to draw: on from the start, off
// after a move too small to paint, on again after a real move and off at the end.
TEST_F(ToolControllerTest, MathStampsEraseWithTheEraseCopyAndDrawOnPaper) {
  auto& placer = MakeStage<ColoringMath::ToolController>("ColoringMath", 4);
  placer.Initialize();
  engine::Material* draw = placer.SharedDrawMaterial();
  engine::Material* erase = placer.SharedEraseMaterial();
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(erase, nullptr);
  // Only the eraser template has a hardness of 2, so this shows that the erase copy was not made
  // from the brush.
  EXPECT_FLOAT_EQ(erase->GetFloat("_Hardness"), 2.0f);
  for (const auto& stamp : placer.SpriteRenderers()) EXPECT_EQ(stamp->sharedMaterial(), draw);
  EXPECT_FALSE(placer.Rendering());

  ColoringMath::ToolOptions eraser;
  eraser._erase = true;
  eraser._move = true;
  eraser._paperTexture = brushTexture;
  placer.BeginPaint(eraser, {0.0f, 0.0f});
  for (const auto& stamp : placer.SpriteRenderers()) EXPECT_EQ(stamp->sharedMaterial(), erase);
  // The paper goes onto the draw copy even though this stroke erases with the other one.
  EXPECT_EQ(draw->GetTexture("_PaperTex"), brushTexture);
  EXPECT_TRUE(placer.Rendering());

  placer.Paint({0.01f, 0.0f});
  EXPECT_FALSE(placer.Rendering()) << "a move within _minDist shows nothing to render";
  // Measured from the stroke start, since the small move before it did not advance the previous
  // point.
  placer.Paint({1.0f, 0.0f});
  EXPECT_TRUE(placer.Rendering());
  placer.EndPaint();
  EXPECT_FALSE(placer.Rendering());

  ColoringMath::ToolOptions crayon;
  // A plain tool after an eraser must bring back both defaults: the draw copy on every stamp, and
  // no paper left over from the earlier stroke.
  placer.BeginPaint(crayon, {0.0f, 0.0f});
  for (const auto& stamp : placer.SpriteRenderers()) EXPECT_EQ(stamp->sharedMaterial(), draw);
  EXPECT_EQ(draw->GetTexture("_PaperTex"), nullptr);
}

}  // namespace
}  // namespace TuffinWickley::Minigames
