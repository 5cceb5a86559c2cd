/*
 * Checks how a sprite divided by its borders is stretched along a stroke. The first tests call the
 * builder directly: geometry, sprite, traced range, tint and width go in, and the rows of five
 * vertices it leaves in the fixture's cache are compared with positions and texture coordinates
 * worked out by hand. The later tests go through the scene component instead: they set its
 * amounts, run a Step so that the mesh is rebuilt, and read that mesh back. The last one drives
 * the component from a thumb's reports.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log_capture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec4.h"
#include "engine/serialize/json_utility.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/tracing/drag_point2_spline_sliced_mesh.h"
#include "toolkit/tracing/spline_mesh_cache.h"
#include "toolkit/tracing/spline_sliced_mesh.h"
#include "toolkit/tracing/spline_sliced_mesh_builder.h"
#include "tracing_test_support.h"

namespace Zarn::Game::LearnWrite::testing {
namespace {

using Splines::Core::ZarnSplineGeometry;

// The accessors below index by this, while the literal 5 and 8 in the count test (five vertices in
// a row, two triangles for each of four cells) and the expected tables assume that it is 5.
constexpr int kColumns = SplineSlicedMeshBuilder::kColumns;

// Builds a bare geometry for tests that call the builder without a component. Each point gets just
// a position and a type; the rest stays as a new point has it.
ZarnSplineGeometry Geometry(std::initializer_list<engine::Vec3> positions, std::int32_t detail,
                            ZarnSplinePointType type = ZarnSplinePointType::Spline) {
  ZarnSplineGeometry geometry;
  for (const engine::Vec3 position : positions) {
    ZarnSplinePoint point;
    point.position = position;
    point.type = type;
    geometry.points().push_back(point);
  }
  geometry.SetDetail(detail);
  return geometry;
}

// gtest makes a new fixture for each test, so builder and cache start fresh, and the accessors
// read whatever the test's last Build wrote.
class SplineSlicedMeshTest : public TracingTest {
 protected:
  // A 20 x 10 pixel sprite at 10 pixels a unit (2 x 1 units), drawing its whole texture.
  static engine::Sprite& Sprite(engine::Vec4 border) {
    auto& texture = engine::ObjectStore::Create<engine::Texture2D>(20, 10);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 20, 10), {0.5f, 0.5f}, 10.0f, 0,
                                  engine::SpriteMeshType::FullRect, border);
  }
  // Left 4, bottom 2, right 6, top 3 pixels: caps of 0.4 and 0.6, edges of 0.2 and 0.3 units.
  static engine::Sprite& Sliced() { return Sprite({4, 2, 6, 3}); }

  // Rows run along the stroke and columns across it, stored row after row: At(1, 2) is vertex 1 *
  // 5 + 2 = 7. Row 0 is the start cap and the last row the end cap, with the samples between them.
  // The index is unchecked, so callers assert rows() first or loop up to it.
  const engine::Vec3& At(std::size_t row, int column) const {
    return cache.vertices()[row * kColumns + static_cast<std::size_t>(column)];
  }
  const engine::Vec2& UvAt(std::size_t row, int column) const {
    return cache.uvs()[row * kColumns + static_cast<std::size_t>(column)];
  }
  std::size_t rows() const { return cache.vertices().size() / kColumns; }

  SplineSlicedMeshBuilder builder;
  SplineMeshCache cache;
};

TEST(SplineMeshCacheTest, GridIndicesCoverEachCellWithTwoTriangles) {
  SplineMeshCache cache;
  // Five columns by three rows make 4 * 2 = 8 cells, hence 16 triangles. The first cell has
  // corners 0 and 1 in row 0 and 5 and 6 in row 1, split along the diagonal from 0 to 6; the last
  // cell starts at 8 and ends with 8, 13, 14. The order inside a triangle is tested too, because
  // it decides which side faces the viewer.
  cache.BuildGridIndices(5, 3);
  const std::vector<std::int32_t>& t = cache.triangles();
  ASSERT_EQ(t.size(), 16u * 3u);
  EXPECT_EQ((std::vector<std::int32_t>(t.begin(), t.begin() + 6)),
            (std::vector<std::int32_t>{0, 6, 1, 0, 5, 6}));
  EXPECT_EQ((std::vector<std::int32_t>(t.end() - 3, t.end())),
            (std::vector<std::int32_t>{8, 13, 14}));
}

struct CountCase {
  const char* name;
  std::vector<engine::Vec3> points;
  std::int32_t detail;
  float start;
  float finish;
  std::size_t samples;  // m; 0 for no ribbon at all
};

class RibbonCountTest : public SplineSlicedMeshTest,
                        public ::testing::WithParamInterface<CountCase> {};

TEST_P(RibbonCountTest, ARibbonOfMSamplesHasMPlusTwoRowsOfFiveVertices) {
  const CountCase& c = GetParam();
  ZarnSplineGeometry geometry;
  for (const engine::Vec3 p : c.points) {
    ZarnSplinePoint point;
    point.position = p;
    point.type = ZarnSplinePointType::Spline;
    geometry.points().push_back(point);
  }
  geometry.SetDetail(c.detail);
  builder.Build(geometry, cache, Sliced(), {c.start, c.finish}, engine::Color::white, 2.0f, 1.0f);
  // The caps add one row at each end. For m = 5 that makes 7 rows and 35 vertices, and the 6 gaps
  // between rows hold 8 triangles each, so 3 * 8 * 6 = 144 indices. With m = 0 the cache must be
  // empty, not hold two cap rows.
  const std::size_t m = c.samples;
  EXPECT_EQ(cache.vertices().size(), m == 0 ? 0 : 5 * (m + 2));
  EXPECT_EQ(cache.uvs().size(), cache.vertices().size());
  EXPECT_EQ(cache.colors().size(), cache.vertices().size());
  EXPECT_EQ(cache.triangles().size(), m == 0 ? 0 : 3 * 8 * (m + 1));
  for (const std::int32_t index : cache.triangles()) {
    // The cast also catches a negative index, which turns into a huge unsigned number.
    EXPECT_LT(static_cast<std::size_t>(index), cache.vertices().size());
  }
}

// TwoSegments in numbers: 0.25 of two segments is 0.5 of segment 0, and detail 32 steps by 1/32,
// so going from 0.5 to 1 takes 16 steps and 17 samples. Segment 1 adds 17 more, and both sample
// the joint at (4, 3, 0), hence 34 and not 33. OnePoint has no segment to sample.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RibbonCountTest,
    ::testing::Values(
        // Nothing traced yet: two equal samples, the ribbon is only the caps around the start.
        CountCase{"EmptyRange", {{0, 0, 0}, {8, 0, 0}}, 4, 0.0f, 0.0f, 2},
        CountCase{"WholeStroke", {{0, 0, 0}, {8, 0, 0}}, 4, 0.0f, 1.0f, 5},
        // 17 samples of segment 0 from 0.5 and 17 of segment 1 up to 0.5.
        CountCase{"TwoSegments", {{0, 0, 0}, {4, 3, 0}, {8, 0, 0}}, 32, 0.25f, 0.75f, 34},
        CountCase{"OnePoint", {{0, 0, 0}}, 32, 0.0f, 1.0f, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SplineSlicedMeshTest, TheSlicedSpriteLiesAcrossAndAlongTheStroke) {
  const ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {8, 0, 0}}, 4);
  const engine::Color tint(1.0f, 0.5f, 0.25f, 1.0f);
  builder.Build(geometry, cache, Sliced(), {0.0f, 1.0f}, tint, 2.0f, 1.0f);
  ASSERT_EQ(rows(), 7u);

  // Across: left edge, left border, centre, right border, right edge (the left is +y here).
  const float across[kColumns] = {1.0f, 0.7f, 0.0f, -0.8f, -1.0f};
  // With a half width of 1, the borders keep their size in units: the left one lies at 1 - 0.3
  // (the sprite's top border) and the right one at -1 + 0.2 (its bottom border). In the texture,
  // 10 pixels high, they fall at 1 - 3/10 and 2/10.
  const float textureY[kColumns] = {1.0f, 0.7f, 0.5f, 0.2f, 0.0f};
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_NEAR(At(1, c).y, across[c], 1e-5f) << c;
    EXPECT_NEAR(At(5, c).y, across[c], 1e-5f) << c;
    EXPECT_NEAR(UvAt(3, c).y, textureY[c], 1e-5f) << c;
  }
  // Along: the caps stick out by the sprite's left and right borders.
  EXPECT_NEAR(At(0, 2).x, -0.4f, 1e-5f);
  // Rows 1 and 5 are the first and last of the five samples and sit on the stroke's ends; the end
  // cap then reaches 8 + 0.6.
  EXPECT_NEAR(At(1, 2).x, 0.0f, 1e-5f);
  EXPECT_NEAR(At(5, 2).x, 8.0f, 1e-5f);
  EXPECT_NEAR(At(6, 2).x, 8.6f, 1e-5f);
  // The texture's middle is spread evenly by sample: from 0.4 / 2 to 1 - 0.6 / 2.
  const float textureX[7] = {0.0f, 0.2f, 0.325f, 0.45f, 0.575f, 0.7f, 1.0f};
  // The five samples are (0.7 - 0.2) / 4 = 0.125 apart, while the caps take 0 to 0.2 and 0.7 to 1.
  for (std::size_t row = 0; row < 7; ++row) EXPECT_NEAR(UvAt(row, 0).x, textureX[row], 1e-5f);
  for (const engine::Color& color : cache.colors()) EXPECT_EQ(color, tint);
}

TEST_F(SplineSlicedMeshTest, ASpriteCutFromPartOfItsTextureMapsOntoThatPart) {
  // The sliced sprite's measures, cut from the top right quarter of a 40 x 20 texture.
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(40, 20);
  const engine::Sprite& quarter =
      engine::Sprite::Create(texture, engine::Rect(20, 10, 20, 10), {0.5f, 0.5f}, 10.0f, 0,
                             engine::SpriteMeshType::FullRect, {4, 2, 6, 3});
  const ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {8, 0, 0}}, 4);
  builder.Build(geometry, cache, quarter, {0.0f, 1.0f}, engine::Color::white, 2.0f, 1.0f);
  ASSERT_EQ(rows(), 7u);
  // The rect starts at half the texture in both directions and covers half of it, so each
  // coordinate of the whole-texture case becomes 0.5 + 0.5 * v: 0.7 turns into 0.85 here, and
  // 0.325 into 0.6625 below.
  const float textureY[kColumns] = {1.0f, 0.85f, 0.75f, 0.6f, 0.5f};
  for (int c = 0; c < kColumns; ++c) EXPECT_NEAR(UvAt(3, c).y, textureY[c], 1e-5f) << c;
  const float textureX[7] = {0.5f, 0.6f, 0.6625f, 0.725f, 0.7875f, 0.85f, 1.0f};
  for (std::size_t row = 0; row < 7; ++row) EXPECT_NEAR(UvAt(row, 2).x, textureX[row], 1e-5f);
}

TEST_F(SplineSlicedMeshTest, NothingTracedGivesTheCapsAroundTheFirstPoint) {
  const ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {8, 0, 0}}, 32);
  builder.Build(geometry, cache, Sliced(), {0.0f, 0.0f}, engine::Color::white, 2.0f, 1.0f);
  ASSERT_EQ(rows(), 4u);
  // Both samples coincide at x = 0 whatever the detail, so the ribbon is 0.4 + 0.6 = 1 unit long.
  EXPECT_NEAR(At(0, 2).x, -0.4f, 1e-5f);
  EXPECT_NEAR(At(1, 2).x, 0.0f, 1e-5f);
  EXPECT_NEAR(At(2, 2).x, 0.0f, 1e-5f);
  EXPECT_NEAR(At(3, 2).x, 0.6f, 1e-5f);
}

TEST_F(SplineSlicedMeshTest, ASpriteWithoutBordersHasNoCapsAndSpansTheWholeTracedLength) {
  const ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {8, 0, 0}}, 4);
  builder.Build(geometry, cache, Sprite({}), {0.0f, 1.0f}, engine::Color::white, 2.0f, 1.0f);
  ASSERT_EQ(rows(), 7u);
  // The cap rows are still there, so the counts don't depend on the borders; they just coincide
  // with the end samples and cover no area. In the same way the border columns share the texture
  // height of the edges beside them.
  EXPECT_EQ(At(0, 2), At(1, 2));
  EXPECT_EQ(At(6, 2), At(5, 2));
  EXPECT_FLOAT_EQ(UvAt(1, 0).x, 0.0f);
  EXPECT_FLOAT_EQ(UvAt(5, 0).x, 1.0f);
  EXPECT_FLOAT_EQ(UvAt(2, 1).y, UvAt(2, 0).y);
  EXPECT_FLOAT_EQ(UvAt(2, 3).y, UvAt(2, 4).y);
}

TEST_F(SplineSlicedMeshTest, BordersWiderThanHalfTheRibbonFallOntoTheCentreLine) {
  const ZarnSplineGeometry geometry = Geometry({{0, 0, 0}, {8, 0, 0}}, 4);
  // 0.4 units of border on each side of a ribbon 0.5 wide.
  builder.Build(geometry, cache, Sprite({0, 4, 0, 4}), {0.0f, 1.0f}, engine::Color::white, 0.5f,
                1.0f);
  ASSERT_EQ(rows(), 7u);
  // Half the width is 0.25, so a border of 0.4 would put column 1 at 0.25 - 0.4 = -0.15, beyond
  // the centre, and fold the ribbon over itself. The column must stop exactly on the centre, hence
  // the comparison without a tolerance.
  for (std::size_t row = 0; row < rows(); ++row) {
    EXPECT_EQ(At(row, 1), At(row, 2));
    EXPECT_EQ(At(row, 3), At(row, 2));
  }
}

TEST_F(SplineSlicedMeshTest, PointsWithoutHandlesGiveTheRibbonNoWidth) {
  const ZarnSplineGeometry geometry =
      Geometry({{0, 0, 0}, {8, 0, 0}}, 4, ZarnSplinePointType::Line);
  builder.Build(geometry, cache, Sliced(), {0.0f, 1.0f}, engine::Color::white, 2.0f, 1.0f);
  // A width of 2 is passed, yet with Line points the five columns of a row all fall on the stroke
  // at y = 0.
  for (std::size_t row = 0; row < rows(); ++row) {
    for (int c = 0; c < kColumns; ++c) EXPECT_NEAR(At(row, c).y, 0.0f, 1e-6f);
  }
}

// The component and the thumb's feed: a ribbon object with a filter and a renderer.
class RibbonComponentTest : public SplineSlicedMeshTest {
 protected:
  // Builds the ribbon's object and keeps its renderer and sprite in the fixture for later checks;
  // a second call would replace both. The amounts are left at their defaults, which trace the
  // whole stroke.
  SplineSlicedMesh& Ribbon(Splines::ZarnSpline& stroke) {
    engine::SceneObject& object = engine::SceneObject::Create("ribbon");
    object.AddComponent<engine::MeshFilter>();
    renderer = &object.AddComponent<engine::MeshRenderer>();
    auto& ribbon = object.AddComponent<SplineSlicedMesh>();
    ribbon.SetSpline(&stroke);
    sprite = &Sliced();
    ribbon.SetSprite(sprite);
    return ribbon;
  }
  engine::MeshRenderer* renderer = nullptr;
  engine::Sprite* sprite = nullptr;
};

TEST_F(RibbonComponentTest, AmountsAreClampedAndTheMeshIsRebuiltAfterEveryFrame) {
  Splines::ZarnSpline& stroke = Stroke({{0, 0, 0}, {8, 0, 0}});
  stroke.sceneObject().SetName("A stroke");
  stroke.detail = 4;
  SplineSlicedMesh& ribbon = Ribbon(stroke);
  ribbon.SetFinishAmount(1.5f);
  EXPECT_EQ(ribbon.finishAmount(), 1.0f);
  ribbon.SetFinishAmount(-0.5f);
  EXPECT_EQ(ribbon.finishAmount(), 0.0f);
  engine::JsonUtility::FromJsonOverwrite(R"({"_startAmount": -3, "_finishAmount": 7})", ribbon);
  EXPECT_EQ(ribbon.startAmount(), 0.0f) << "loaded amounts are held the same way";
  EXPECT_EQ(ribbon.finishAmount(), 1.0f);
  ribbon.SetFinishAmount(0.0f);
  // The amounts take effect in the mesh on this Step. Finish 0 leaves two samples, so 5 * (2 + 2)
  // = 20 vertices; finish 1 further down gives five samples and 35.
  Step();
  engine::Mesh* mesh = ribbon.GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "A stroke");
  EXPECT_EQ(mesh->vertexCount(), 20);

  ribbon.SetFinishAmount(1.0f);
  Step();
  EXPECT_EQ(ribbon.GetMesh(), mesh) << "the mesh is made once";
  EXPECT_EQ(mesh->vertexCount(), 35);
  EXPECT_EQ(mesh->triangles().size(), 3u * 48u);
  EXPECT_EQ(mesh->colors().size(), 35u);

  // Two frames have been stepped and the texture is still unset: it is the camera's render that
  // sets it, not the rebuild of the mesh.
  EXPECT_EQ(renderer->propertyBlock().GetTexture("_MainTex"), nullptr);
  // Just before the ribbon is drawn, the sprite's texture is set.
  camera.SetTargetTexture(&engine::ObjectStore::Create<engine::RenderTexture>(8, 8, 0));
  camera.Render();
  EXPECT_EQ(renderer->propertyBlock().GetTexture("_MainTex"), sprite->texture());
}

TEST_F(RibbonComponentTest, ACopyDrawsIntoAMeshOfItsOwn) {
  Splines::ZarnSpline& stroke = Stroke({{0, 0, 0}, {8, 0, 0}});
  stroke.detail = 4;
  SplineSlicedMesh& ribbon = Ribbon(stroke);
  Step();
  // The original already has its mesh when it is copied, so a copy that kept the reference would
  // draw into it. Different amounts make that visible: 20 vertices against 35.
  SplineSlicedMesh& copy = engine::Instantiate(ribbon);
  copy.SetFinishAmount(0.0f);
  Step();
  ASSERT_NE(copy.GetMesh(), nullptr);
  EXPECT_NE(copy.GetMesh(), ribbon.GetMesh());
  EXPECT_EQ(copy.GetMesh()->vertexCount(), 20);
  EXPECT_EQ(ribbon.GetMesh()->vertexCount(), 35);
}

TEST_F(RibbonComponentTest, AStrokeOfTooManySamplesIsRefusedWithOneLoggedError) {
  Splines::ZarnSpline& stroke = Stroke({{0, 0, 0}, {8, 0, 0}});
  stroke.detail = Splines::ZarnSpline::kMaxDetail;
  for (int i = 2; i < 200; ++i) {  // 199 segments of 1,025 samples
    ZarnSplinePoint point;
    point.position = {8.0f + static_cast<float>(i), 0, 0};
    stroke.points.push_back(point);
  }
  SplineSlicedMesh& ribbon = Ribbon(stroke);
  // 199 * 1,025 = 203,975 samples exceed the limit of 131,072. The refusal leaves an existing but
  // empty mesh, and three frames show that the error isn't repeated on each rebuild.
  Step(3);
  EXPECT_EQ(ribbon.GetMesh()->vertexCount(), 0);
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "more than 131072 samples"));
}

TEST_F(RibbonComponentTest, TheThumbsProgressFeedsTheRibbonFromItsFirstReport) {
  Splines::ZarnSpline& stroke = StraightStroke();
  SplineSlicedMesh& ribbon = Ribbon(stroke);
  DragPoint& thumb = Thumb(stroke);
  engine::SceneObject& feed = engine::SceneObject::Create("feed");
  // Kept inactive until Set has supplied the references, so that activation finds them. Activation
  // alone must hide the renderer and bring the finish amount to 0, before the thumb reports
  // anything.
  feed.SetActive(false);
  feed.AddComponent<DragPoint2SplineSlicedMesh>().Set(&thumb, &ribbon, renderer);
  feed.SetActive(true);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(ribbon.finishAmount(), 0.0f);

  thumb.UpdateAmount(0.4f);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_FLOAT_EQ(ribbon.finishAmount(), 0.4f);
  // A report beyond the end of the stroke arrives at the ribbon as 1.
  thumb.UpdateAmount(1.5f);
  EXPECT_EQ(ribbon.finishAmount(), 1.0f);
}

}  // namespace
}  // namespace Zarn::Game::LearnWrite::testing
