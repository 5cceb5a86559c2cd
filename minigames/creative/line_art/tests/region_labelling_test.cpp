// The region map does not depend on how the labelling walks the picture: over random small
// pictures it equals a labelling by union-find over the same 4-neighbourhood, regions numbered
// by their first pixel in scan order, with the ink pixels expanded as the format says.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/graphics/texture2d.h"
#include "line_art_pictures.h"
#include "minigames/creative/line_art/line_art_steps.h"
#include "minigames/creative/line_art/line_art_types.h"
#include "minigames/creative/line_art/texture_rle_asset.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::Coloring {
namespace {

class UnionFind {
 public:
  explicit UnionFind(std::size_t count) : _parent(count) {
    std::iota(_parent.begin(), _parent.end(), std::size_t{0});
  }
  std::size_t Root(std::size_t i) {
    while (_parent[i] != i) i = _parent[i] = _parent[_parent[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Root(a);
    b = Root(b);
    if (a != b) _parent[std::max(a, b)] = std::min(a, b);  // the root is the first pixel
  }

 private:
  std::vector<std::size_t> _parent;
};

// The expected region id of every pixel.
std::vector<int> ReferenceRegionMap(const testing::Picture& picture, std::int32_t bpp) {
  const std::int32_t w = picture.width;
  const std::int32_t h = picture.height;
  const auto index = [w](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::vector<bool> inRegion(picture.values.size());
  for (std::size_t i = 0; i < inRegion.size(); ++i) {
    inRegion[i] = LineArt::ScaledValue(picture.values[i], bpp) > 0;
  }
  UnionFind sets(picture.values.size());
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      if (!inRegion[index(x, y)]) continue;
      if (x + 1 < w && inRegion[index(x + 1, y)]) sets.Join(index(x, y), index(x + 1, y));
      if (y + 1 < h && inRegion[index(x, y + 1)]) sets.Join(index(x, y), index(x, y + 1));
    }
  }
  // Regions in the order of their first pixel: the roots, met in scan order.
  std::vector<int> regionOfRoot(picture.values.size(), -1);
  std::vector<int> id(picture.values.size(), 0);
  int regions = 0;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (!inRegion[i]) continue;
    const std::size_t root = sets.Root(i);
    if (regionOfRoot[root] < 0) regionOfRoot[root] = regions++;
    id[i] = (255 - 4 * regionOfRoot[root]) & 0xFF;
  }
  std::vector<int> map(id.size(), 0);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      if (inRegion[index(x, y)]) {
        map[index(x, y)] = id[index(x, y)];
        continue;
      }
      for (std::int32_t d = 1; d <= 15 && map[index(x, y)] == 0; ++d) {
        const std::int32_t probes[4][2] = {{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}};
        for (const auto& p : probes) {
          if (p[0] < 0 || p[0] >= w || p[1] < 0 || p[1] >= h) continue;
          if (inRegion[index(p[0], p[1])]) {
            map[index(x, y)] = id[index(p[0], p[1])];
            break;
          }
        }
      }
    }
  }
  return map;
}

class RegionLabellingTest
    : public Minigames::testing::MinigamesTestEngine<RegisterCreativeLineArtTypes> {};

TEST_F(RegionLabellingTest, MatchesAUnionFindLabellingOverRandomPictures) {
  std::mt19937 random(64);
  for (int round = 0; round < 400; ++round) {
    testing::Picture picture;
    // Up to 40 a side, so pictures reach past the 15-pixel expansion and past 64 regions.
    picture.width = std::uniform_int_distribution<std::int32_t>(1, 40)(random);
    picture.height = std::uniform_int_distribution<std::int32_t>(1, 40)(random);
    const std::int32_t bpp = std::uniform_int_distribution<std::int32_t>(1, 3)(random);
    // Mostly ink in some rounds, mostly paper in others: many small regions and long ink runs.
    const double ink = std::uniform_real_distribution<double>(0.2, 0.9)(random);
    std::bernoulli_distribution isInk(ink);
    std::uniform_int_distribution<int> shade(1, 3);
    picture.values.resize(static_cast<std::size_t>(picture.width * picture.height));
    for (std::uint8_t& v : picture.values) {
      v = isInk(random) ? 0 : static_cast<std::uint8_t>(shade(random));
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(picture.width) + " x " +
                 std::to_string(picture.height) + ", bpp " + std::to_string(bpp));

    TextureRLEAsset asset("Random");
    asset.Initialize(picture.width, picture.height, bpp, testing::Encoded(picture.values));
    const std::optional<ColoringTextures> textures = asset.CreateColoringTextures();
    ASSERT_TRUE(textures.has_value());
    const std::vector<int> map(textures->colorMap->storage().begin(),
                               textures->colorMap->storage().end());
    ASSERT_EQ(map, ReferenceRegionMap(picture, bpp));
    engine::DestroyNow(*textures->outline);
    engine::DestroyNow(*textures->colorMap);
  }
}

}  // namespace
}  // namespace TuffinWickley::Minigames::Coloring
