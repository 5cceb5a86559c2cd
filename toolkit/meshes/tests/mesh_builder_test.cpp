/*
 * Checks the geometry MeshBuilder appends for planes, hard and soft rings and strips along an
 * outline, against positions, UVs, colors and indices worked out by hand. Flags, color and hooks
 * are set on the builder before a shape is called, since the shape uses them while it appends.
 * Shapes add up in one builder, each numbering its indices from its own first vertex, and the
 * tests read the resulting lists directly.
 */
#include "toolkit/meshes/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/testing/math_printers.h"
#include "toolkit/meshes/vector_extensions_s.h"

namespace ZarnGeometry::Core::MeshBuilders {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::testing::Near;
using Indices = std::vector<std::int32_t>;

// The box from (-1, 2) to (3, 4) in x-y; its z is ignored by the plane.
const engine::Bounds kBox({1.0f, 3.0f, 7.0f}, {4.0f, 2.0f, 5.0f});

TEST(MeshBuilderPlaneTest, OneCellWithEachFlag) {
  // The first vertex and its UV show which corner the grid starts from; the index list shows which
  // way the cell is split.
  struct Case {
    std::string name;
    bool inverseX, inverseY, inverseDiagonal;
    Vec3 first;
    Vec2 firstUv;
    Indices indices;
  };
  // Reversing an axis moves the starting corner and its UV together: with inverseYOrder the first
  // vertex is (-1, 4) with v = 1, while the indices stay 0, 1, 3, 0, 3, 2. Only inverseDiagonal
  // changes the indices, so the shared edge runs from 1 to 2 instead of from 0 to 3.
  const std::vector<Case> cases = {
      {"no flags", false, false, false, {-1, 2, 0}, {0, 0}, {0, 1, 3, 0, 3, 2}},
      {"inverseYOrder", false, true, false, {-1, 4, 0}, {0, 1}, {0, 1, 3, 0, 3, 2}},
      {"inverseXOrder", true, false, false, {3, 2, 0}, {1, 0}, {0, 1, 3, 0, 3, 2}},
      {"inverseDiagonal", false, false, true, {-1, 2, 0}, {0, 0}, {0, 1, 2, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder builder;
    builder.inverseXOrder = c.inverseX;
    builder.inverseYOrder = c.inverseY;
    builder.inverseDiagonal = c.inverseDiagonal;
    builder.Plane(kBox, 1, 1);
    ASSERT_EQ(builder.vertexBuilder.Count(), 4);
    EXPECT_TRUE(Near(builder.vertexBuilder.vertices[0], c.first));
    EXPECT_TRUE(Near(builder.vertexBuilder.uvs[0], c.firstUv));
    EXPECT_EQ(builder.indexBuilder.indices, c.indices);
    EXPECT_EQ(builder.vertexBuilder.colors[3], Color::white);
  }

  MeshBuilder plain;
  plain.Plane(kBox, 1, 1);
  // Without flags x runs fastest and y grows from row to row, so vertex 2 starts the upper row.
  const std::vector<Vec3> corners = {{-1, 2, 0}, {3, 2, 0}, {-1, 4, 0}, {3, 4, 0}};
  const std::vector<Vec2> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_TRUE(Near(plain.vertexBuilder.vertices[i], corners[i])) << i;
    EXPECT_TRUE(Near(plain.vertexBuilder.uvs[i], uvs[i])) << i;
  }
}

// The attach effect's use: flags set, its own texture mapping, and the lists read directly.
TEST(MeshBuilderPlaneTest, GridOrderAndHooksAsTheStickerGridReadsThem) {
  MeshBuilder builder;
  builder.inverseYOrder = true;
  builder.inverseDiagonal = true;
  builder.vertexFunc = [](Vec3 p) { return p + Vec3(10, 0, 0); };
  std::vector<Vec3> seenByUv;
  // Besides mapping the UV, this hook records the position it is given, so that the order of the
  // hooks can be checked below. It captures by reference, so seenByUv has to outlive the Plane
  // call.
  builder.uvFunc = [&seenByUv](Vec3 p, Vec2 uv) {
    seenByUv.push_back(p);
    return Vec2(0.25f + uv.x * 0.5f, uv.y * 0.5f);  // into a quarter of a sheet
  };
  builder.color = Color(1, 0, 0, 1);
  // The rows lie at y = 4, 3.33, 2.67 and 2, so only the first one is above 3.5 and gets half
  // alpha.
  builder.colorFunc = [](Vec3 p, Color c) { return p.y > 3.5f ? c.WithAlpha(0.5f) : c; };

  builder.Plane(kBox, 2, 3);
  // 2 x 3 cells have 3 * 4 = 12 vertices.
  ASSERT_EQ(builder.vertexBuilder.Count(), 12);
  ASSERT_EQ(builder.indexBuilder.indices.size(), 2u * 3u * 6u);
  // Vertex (j, i) is number i * 3 + j; rows start at max.y.
  EXPECT_TRUE(Near(builder.vertexBuilder.vertices[1 * 3 + 2], {13, 4 - 2.0f / 3.0f, 0}));
  // Vertex 5 has the plain UV (1, 2/3), since v starts at 1 with inverseYOrder; uvFunc turns it
  // into (0.25 + 0.5, 2/3 * 0.5).
  EXPECT_TRUE(Near(builder.vertexBuilder.uvs[1 * 3 + 2], {0.75f, (1 - 1.0f / 3.0f) * 0.5f}));
  EXPECT_TRUE(Near(seenByUv[5], builder.vertexBuilder.vertices[5])) << "hooks see the moved point";
  EXPECT_EQ(builder.vertexBuilder.colors[0].a, 0.5f);
  EXPECT_EQ(builder.vertexBuilder.colors[11].a, 1.0f);
  // The last cell, split along (b, c).
  const Indices last(builder.indexBuilder.indices.end() - 6, builder.indexBuilder.indices.end());
  // Cell (1, 2) starts at a = 2 * 3 + 1 = 7, so b = 8, c = 10 and d = 11.
  EXPECT_EQ(last, (Indices{7, 8, 10, 8, 11, 10}));
}

TEST(MeshBuilderTest, ShapesAppendedInOneBuilderNumberFromTheirOwnFirstVertex) {
  MeshBuilder builder;
  builder.Plane(kBox, 1, 1);
  builder.Ellipse({0, 0, 0}, {1, 1}, 0.2f, 4);
  // The plane took vertices 0 to 3, so the ring's indices start at 4.
  EXPECT_EQ(builder.indexBuilder.baseIndex, 4);
  const Indices& indices = builder.indexBuilder.indices;
  ASSERT_EQ(indices.size(), 6u + 8u * 3u);
  EXPECT_EQ(Indices(indices.begin() + 6, indices.begin() + 12), (Indices{4, 5, 7, 4, 7, 6}));
  // The ring adds 10 vertices to the plane's 4, so the highest index must be 13. A larger one
  // would point past the list.
  EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), builder.vertexBuilder.Count() - 1);
}

TEST(MeshBuilderEllipseTest, HardRingRepeatsItsFirstPointsAtTheEnd) {
  MeshBuilder builder;
  builder.uvFunc = [](Vec3, Vec2 uv) { return uv * 2.0f; };
  // Half of the thickness 0.5 goes to each side of the radius, so along x the ring runs from 2 -
  // 0.25 to 2 + 0.25. Four segments take five inner and outer pairs, the last lying on the first.
  builder.Ellipse({1, 2, 3}, {2, 1}, 0.5f, 4);
  const auto& v = builder.vertexBuilder;
  ASSERT_EQ(v.Count(), 10);
  EXPECT_EQ(builder.indexBuilder.indices.size(), 8u * 3u);
  EXPECT_TRUE(Near(v.vertices[0], {1 + 1.75f, 2, 3}));  // inner first
  EXPECT_TRUE(Near(v.vertices[1], {1 + 2.25f, 2, 3}));
  EXPECT_TRUE(Near(v.vertices[3], {1, 2 + 1.25f, 3}, 1e-5f));  // a quarter round, outer
  EXPECT_TRUE(Near(v.vertices[8], v.vertices[0]));
  EXPECT_TRUE(Near(v.vertices[9], v.vertices[1]));
  // Here u runs across the ring and v around it. The repeated pair ends at v = 1, doubled to 2 by
  // the hook, which is why it cannot simply reuse the first pair's vertices.
  EXPECT_TRUE(Near(v.uvs[8], {0, 2}));
  EXPECT_TRUE(Near(v.uvs[9], {2, 2})) << "the hooks apply to the hard ring";
  EXPECT_EQ(Indices(builder.indexBuilder.indices.end() - 6, builder.indexBuilder.indices.end()),
            (Indices{6, 7, 9, 6, 9, 8}));
}

TEST(MeshBuilderEllipseTest, SoftRingFadesAtBothEdgesWithoutHooks) {
  MeshBuilder builder;
  builder.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
  // Set only to show that the soft ring skips it: the radii expected below are not scaled by 100.
  builder.vertexFunc = [](Vec3 p) { return p * 100.0f; };
  builder.Ellipse({0, 0, 0}, {2, 2}, 1.0f, 0.5f, 4);
  const auto& v = builder.vertexBuilder;
  // Five columns of four points make 20 vertices; three bands of four segments make 24 triangles.
  ASSERT_EQ(v.Count(), 20);
  EXPECT_EQ(builder.indexBuilder.indices.size(), 24u * 3u);
  // Thickness 1 spreads the points 0.5 to each side of radius 2; the middle half, 1.75 to 2.25,
  // keeps full color and the outer points have alpha 0.
  const std::vector<float> radii = {1.5f, 1.75f, 2.25f, 2.5f};
  const std::vector<float> across = {0.0f, 0.25f, 0.75f, 1.0f};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(Near(v.vertices[k], {radii[k], 0, 0})) << k;
    // Unlike in the hard ring, u runs around and v across.
    EXPECT_TRUE(Near(v.uvs[k], {0, across[k]})) << k;
    EXPECT_TRUE(Near(v.vertices[16 + k], v.vertices[k])) << k;
    EXPECT_TRUE(Near(v.uvs[16 + k], {1, across[k]})) << k;
  }
  EXPECT_EQ(v.colors[0], builder.color.WithAlpha(0));
  EXPECT_EQ(v.colors[1], builder.color);
  EXPECT_EQ(v.colors[2], builder.color);
  EXPECT_EQ(v.colors[3], builder.color.WithAlpha(0));
  // Band 1 of segment 0, then the first triangle of band 2.
  const Indices& indices = builder.indexBuilder.indices;
  // Indices are grouped by band, not by segment: each band takes 4 * 6 = 24, so band 1 starts at
  // 24 and band 2 at 48.
  EXPECT_EQ(Indices(indices.begin() + 24, indices.begin() + 30), (Indices{1, 2, 6, 1, 6, 5}));
  EXPECT_EQ(Indices(indices.begin() + 48, indices.begin() + 51), (Indices{2, 3, 7}));
}

TEST(MeshBuilderPolyTest, StripAlongAClosedSquare) {
  MeshBuilder builder;
  const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  builder.Poly({50, 50}, square, 0.5f, 2.0f);
  const auto& v = builder.vertexBuilder;
  ASSERT_EQ(v.Count(), 10);
  // At a corner the side is the mean of both edges turned a quarter left: A lies inside a
  // counter-clockwise outline, B outside.
  const float s = 0.25f / std::sqrt(2.0f);
  // At (0, 0) the edges turned left are (1, 0) and (0, 1). Their mean, brought to half the width,
  // 0.25, gives 0.25 / sqrt(2) on each axis.
  EXPECT_TRUE(Near(v.vertices[0], {s, s, 0}));
  EXPECT_TRUE(Near(v.vertices[1], {-s, -s, 0}));
  EXPECT_TRUE(Near(v.vertices[8], v.vertices[0])) << "closes on the first point";
  // The texture coordinate follows the length walked: each side is 2 of 8 units, so with 2.0 for
  // the whole outline it grows by 0.5 per side.
  const std::vector<float> along = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
  for (std::size_t k = 0; k < along.size(); ++k) {
    EXPECT_TRUE(Near(v.uvs[2 * k], {0, along[k]})) << k;
    EXPECT_TRUE(Near(v.uvs[2 * k + 1], {1, along[k]})) << k;
  }
  EXPECT_EQ(Indices(builder.indexBuilder.indices.begin(), builder.indexBuilder.indices.begin() + 6),
            (Indices{0, 1, 3, 0, 3, 2}));
  EXPECT_EQ(builder.indexBuilder.indices.size(), 4u * 6u);
}

TEST(MeshBuilderTest, CountsBelowOneAndEmptyOutlinesAppendNothing) {
  const std::vector<std::pair<std::string, std::function<void(MeshBuilder&)>>> shapes = {
      {"plane 0 x 1", [](MeshBuilder& b) { b.Plane(kBox, 0, 1); }},
      {"plane 1 x 0", [](MeshBuilder& b) { b.Plane(kBox, 1, 0); }},
      {"plane -1 x -1", [](MeshBuilder& b) { b.Plane(kBox, -1, -1); }},
      {"ring of 0",
       [](MeshBuilder& b) {
         b.Ellipse({}, {1, 1}, 0.1f, 0);
       }},
      {"ring of -2",
       [](MeshBuilder& b) {
         b.Ellipse({}, {1, 1}, 0.1f, -2);
       }},
      {"soft ring of 0",
       [](MeshBuilder& b) {
         b.Ellipse({}, {1, 1}, 0.1f, 0.5f, 0);
       }},
      {"empty outline", [](MeshBuilder& b) { b.Poly({}, {}, 0.1f, 1.0f); }},
  };
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    MeshBuilder builder;
    // A plane is already there, so a shape that damaged earlier geometry would fail as well as one
    // that appended something.
    builder.Plane(kBox, 1, 1);
    shape(builder);
    EXPECT_EQ(builder.vertexBuilder.Count(), 4);
    EXPECT_EQ(builder.indexBuilder.indices.size(), 6u);
  }
}

TEST(MeshBuilderPolyTest, OutlineWithoutLengthGivesFiniteCoordinates) {
  MeshBuilder builder;
  const std::vector<Vec2> point = {{1, 1}};
  builder.Poly({}, point, 0.5f, 3.0f);
  // One point closed on itself still gives two pairs of vertices.
  ASSERT_EQ(builder.vertexBuilder.Count(), 4);
  // The total length is 0, and dividing by it would give NaN, which never compares equal to 0.
  for (const Vec2 uv : builder.vertexBuilder.uvs) EXPECT_EQ(uv.y, 0.0f);
  EXPECT_TRUE(Near(builder.vertexBuilder.vertices[0], {1, 1, 0}));
}

// A quarter turn takes (x, y) to (-y, x) and leaves z alone.
TEST(VectorExtensionsSTest, QuarterTurnCounterClockwise) {
  EXPECT_TRUE(Near(VectorExtensionsS::Rotate90ccw(Vec2(1, 0)), {0, 1}));
  EXPECT_TRUE(Near(VectorExtensionsS::Rotate90ccw(Vec3(2, 3, 4)), {-3, 2, 4}));
}

}  // namespace
}  // namespace ZarnGeometry::Core::MeshBuilders
