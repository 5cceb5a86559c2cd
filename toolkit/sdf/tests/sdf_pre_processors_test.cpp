/*
 * Checks the steps that prepare a picture for the distance field, mostly on one-row pictures whose
 * results can be worked out by hand. Steps are created through ObjectStore with default or
 * explicit settings, given a picture, and compared by channel. The last test goes the whole way:
 * it registers the types, loads a config with two steps from asset files and feeds a picture
 * through them in order.
 */
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/object_store.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "toolkit/images/image_errors.h"
#include "toolkit/sdf/alpha_cut_pre_processors.h"
#include "toolkit/sdf/fill_pixels_image.h"
#include "toolkit/sdf/sdf_types.h"
#include "toolkit/sdf/transparent_color_pre_processors.h"
#include "toolkit/sdf/zarn_sdf_creation_config.h"
#include "toolkit/sdf/zarn_sdf_expand.h"

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

using engine::BoundsInt;
using engine::Color;
using engine::ObjectStore;

// The steps are engine objects, so the tests run inside the engine fixture; the asset test also
// needs its Step.
class SdfPreProcessorsTest : public engine::testing::TestEngine {};

// With a single row, pixels have neighbours to the left and right at most, which keeps the fills
// easy to trace.
RGBAImage Row(std::initializer_list<Color> colors) {
  RGBAImage image(static_cast<int>(colors.size()), 1);
  int x = 0;
  for (const Color color : colors) image(x++, 0) = color;
  return image;
}

// Compares to within a few units in the last place, channel by channel, so a failure names the
// channel that differs.
void ExpectExact(Color actual, Color expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

TEST_F(SdfPreProcessorsTest, AlphaCutOffsDifferAtTheCutOffItself) {
  // The middle pixel sits exactly on the cut-off of 0.9, where the two steps disagree:
  // ZarnSdfSolidAlpha counts it as opaque, ZarnFillColor as transparent.
  const RGBAImage source =
      Row({Color(0.2f, 0.3f, 0.4f, 0.89f), Color(0.2f, 0.3f, 0.4f, 0.9f), Color(1, 1, 1, 0.95f)});
  const RGBAImage solid = ObjectStore::Create<ZarnSdfSolidAlpha>().Process(source);
  ExpectExact(solid(0, 0), Color(0.2f, 0.3f, 0.4f, 0.0f), "0.89");
  ExpectExact(solid(1, 0), Color(0.2f, 0.3f, 0.4f, 1.0f), "0.9 is opaque here");
  EXPECT_EQ(solid(2, 0).a, 1.0f);

  const RGBAImage red =
      ObjectStore::Create<ZarnFillColor>(0.9f, Color(1, 0, 0, 0.25f)).Process(source);
  ExpectExact(red(1, 0), Color(1, 0, 0, 0), "0.9 is transparent here");
  ExpectExact(red(2, 0), Color(1, 0, 0, 1), "the colour's own alpha is not used");
  const RGBAImage white = ObjectStore::Create<ZarnFillColor>().Process(source);
  ExpectExact(white(2, 0), Color::white, "white by default");
  EXPECT_EQ(source(0, 0).a, 0.89f) << "the input is not changed";
}

TEST_F(SdfPreProcessorsTest, DominantColourIsTheMostFrequentAndTheLaterOnATie) {
  const ZarnFillDominantColor& fill = ObjectStore::Create<ZarnFillDominantColor>();
  // Red and blue occur three times each, and the green pixel is below the cut-off. It still
  // receives the winning colour, with alpha 0.
  const RGBAImage tie = Row({Color::red, Color::blue, Color::red, Color::blue, Color::red,
                             Color::blue, Color(0, 1, 0, 0.5f)});
  const RGBAImage filled = fill.Process(tie);
  ExpectExact(filled(0, 0), Color::blue, "red is seen first, blue wins the tie");
  ExpectExact(filled(6, 0), Color(0, 0, 1, 0), "below the cut-off");

  const RGBAImage mostly = Row({Color::blue, Color::red, Color::red, Color(1, 0, 0, 0.5f)});
  ExpectExact(fill.Process(mostly)(0, 0), Color::red, "counted over the opaque pixels only");

  // Colours differing only beyond the engine's approximate equality still count apart.
  const RGBAImage close =
      Row({Color(0.5f, 0, 0, 1), Color(0.5000001f, 0, 0, 1), Color(0.5000001f, 0, 0, 1),
           Color(0.5f, 0, 0, 1), Color(0.5000001f, 0, 0, 1)});
  EXPECT_EQ(fill.Process(close)(0, 0).r, 0.5000001f);

  // A pixel at exactly 0.9 does not count as opaque here, so there is no colour to choose from and
  // the step throws.
  EXPECT_THROW(fill.Process(Row({Color(1, 0, 0, 0.9f), Color::clear})), std::invalid_argument);
}

TEST_F(SdfPreProcessorsTest, TransparentColourBleedsOutwardBreadthFirst) {
  const ZarnFillTransparentColor& fill = ObjectStore::Create<ZarnFillTransparentColor>();
  // At first the middle pixel alone touches colour. It queues the right one and turns red, so the
  // right one finds red when its turn comes; its own green is replaced.
  const RGBAImage chain = fill.Process(Row({Color::red, Color(0, 0, 0, 0), Color(0, 1, 0, 0)}));
  ExpectExact(chain(1, 0), Color(1, 0, 0, 0), "the middle takes red and keeps its alpha");
  ExpectExact(chain(2, 0), Color(1, 0, 0, 0), "then the right one takes it from the middle");

  const RGBAImage between = fill.Process(Row({Color::red, Color(0, 0, 0, 0.2f), Color::blue}));
  // Red and blue average to (1 + 0) / 2 = 0.5 in both channels, while alpha stays at 0.2 because
  // it takes no part in the average.
  ExpectExact(between(1, 0), Color(0.5f, 0, 0.5f, 0.2f), "the average of both sides");

  // An island of transparent pixels that touches no opaque one keeps its colours.
  RGBAImage island(3, 1);
  island(1, 0) = Color(0.3f, 0.3f, 0.3f, 0.0f);
  // With no opaque pixel there are no seeds, so even the grey in the middle comes back untouched.
  EXPECT_EQ(fill.Process(island).GetPixels(), island.GetPixels());

  // Diagonals do not count as neighbours: (1, 1) is reached through (0, 1) or (1, 0).
  RGBAImage square(2, 2);
  square(0, 0) = Color::green;
  const RGBAImage spread = fill.Process(square);
  // Both side pixels turn green before (1, 1) leaves the queue, so it averages two greens.
  ExpectExact(spread(1, 1), Color(0, 1, 0, 0), "two steps away");
}

TEST_F(SdfPreProcessorsTest, FillPixelsImageNeighboursComeLeftRightBelowAbove) {
  RGBAImage image(3, 3);
  image(1, 1) = Color(0, 0, 0, 0.95f);
  FillPixelsImage pixels(image, 0.9f);
  EXPECT_FALSE(pixels(1, 1).isTransparent);
  EXPECT_TRUE(pixels(0, 1).isTransparent);
  // Starts with a stale entry to show that the call empties the list.
  std::vector<FillPixel*> neighbors = {nullptr};
  pixels.GetNeighbors(1, 1, neighbors);
  ASSERT_EQ(neighbors.size(), 4u);
  // Comparing addresses shows that the list points at the grid's own pixels and not at copies,
  // which the fill relies on when it recolours them.
  EXPECT_EQ(neighbors[0], &pixels(0, 1));
  EXPECT_EQ(neighbors[1], &pixels(2, 1));
  EXPECT_EQ(neighbors[2], &pixels(1, 0));
  EXPECT_EQ(neighbors[3], &pixels(1, 2));
  pixels.GetNeighbors(0, 0, neighbors);
  ASSERT_EQ(neighbors.size(), 2u) << "the list is emptied first, outside ones left out";
  EXPECT_EQ(neighbors[0], &pixels(1, 0));
  EXPECT_EQ(neighbors[1], &pixels(0, 1));
}

TEST_F(SdfPreProcessorsTest, ExpandCropsToTheOpaqueAreaAndPadsWithClearWhite) {
  RGBAImage picture(100, 100);
  // The opaque area covers columns 10 to 59 and rows 20 to 39, which is 50 x 20 pixels.
  for (int y = 20; y <= 39; ++y) {
    for (int x = 10; x <= 59; ++x) picture(x, y) = Color::red;
  }
  const ZarnSdfExpand& expand = ObjectStore::Create<ZarnSdfExpand>();
  EXPECT_EQ(expand.expandSize(), 32);
  BoundsInt bounds;
  const RGBAImage expanded = expand.Process(picture, bounds);
  // 50 + 2 * 32 = 114, and 20 + 2 * 32 = 84.
  EXPECT_EQ(expanded.width(), 114);
  EXPECT_EQ(expanded.height(), 84);
  // The size is the last index minus the first, 59 - 10 = 49 and 39 - 20 = 19, one less than the
  // number of pixels.
  EXPECT_EQ(bounds, BoundsInt({10, 20, 0}, {49, 19, 0}));
  // Cropping moves the first opaque pixel to the origin, and the padding then shifts it by 32 in
  // both directions.
  EXPECT_EQ(expanded(32, 32), Color::red);
  ExpectExact(expanded(0, 0), Color(1, 1, 1, 0), "the padding");
  EXPECT_EQ(expand.Process(picture).width(), 114);

  const ZarnSdfExpand& whole = ObjectStore::Create<ZarnSdfExpand>(0.9f, 2, false);
  // Without cropping the full 100 columns stay, plus 2 on either side.
  EXPECT_EQ(whole.Process(picture).width(), 104);
  // Cropping needs an opaque area to crop to, so a fully transparent picture is refused.
  EXPECT_THROW(expand.Process(RGBAImage(100, 100)), TransparentImageException);
}

TEST_F(SdfPreProcessorsTest, AntiAliasingCopiesAndTheCreationConfigHoldsItsDefaults) {
  const RGBAImage source = Row({Color(0.1f, 0.2f, 0.3f, 0.4f)});
  ZarnAntiAliasingTransparentColor& copy = ObjectStore::Create<ZarnAntiAliasingTransparentColor>();
  EXPECT_EQ(copy.Process(source).GetPixels(), source.GetPixels());

  // The step list is the sole argument, so the values checked below are the defaults.
  const ZarnSdfCreationConfig& config = ObjectStore::Create<ZarnSdfCreationConfig>(
      std::vector<engine::Ref<ZarnSdfPreProcessorConfig>>{&copy});
  EXPECT_EQ(config.name(), "_SdfCreationConfig");
  EXPECT_EQ(config.insideDistance(), 32);
  EXPECT_EQ(config.outsideDistance(), 32);
  EXPECT_EQ(config.postProcessDistance(), 32);
  EXPECT_EQ(config.postFix(), "Sdf.png");
  EXPECT_EQ(config.importFolder(), "SdfSprites");
  EXPECT_EQ(config.importSearchPattern(), "*.png");
  ASSERT_EQ(config.preProcessors().size(), 1u);
  EXPECT_EQ(config.preProcessors()[0]->Process(source).width(), 1);
}

TEST_F(SdfPreProcessorsTest, SettingsAreAuthoredAsConfigurationAssets) {
  // The types have to be registered before the load, because the assets name them as text.
  RegisterToolkitSdfTypes(engine::ProgramTypes::Registry());
  engine::testing::ContentFolder content;
  // The values differ from the defaults, so a field that failed to load would be noticed. Cropping
  // is off because both pixels of the test picture are below the 0.5 cut-off, leaving no opaque
  // area to crop to.
  content.Entry("sdf/expand", "sdf/expand.asset.json", "Config", R"({
      "type": "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfExpand",
      "fields": {"_alphaCutoff": 0.5, "_expandSize": 2, "_crop": false}})");
  content.Entry("sdf/fill", "sdf/fill.asset.json", "Config", R"({
      "type": "Zarn.Fx.Sprites.SdfPipeline.ZarnFillColor",
      "fields": {"_alphaCutoff": 0.25, "_color": [0, 0, 1, 1]}})");
  content.Entry("sdf/creation", "sdf/creation.asset.json", "Config", R"({
      "type": "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfCreationConfig",
      "fields": {"_preProcessors": [{"$asset": "sdf/expand"}, {"$asset": "sdf/fill"}],
                 "_insideDistance": 4, "_outsideDistance": 8, "_postProcessDistance": 2,
                 "_postFix": "_field.png", "_importFolder": "Art", "_importSearchPattern": "*.jpg"}})");
  ASSERT_TRUE(content.Open());
  auto loaded = engine::Assets::LoadAssetAsync<ZarnSdfCreationConfig>("sdf/creation");
  // The load is asynchronous; the engine is advanced once before the result is read.
  Step();
  ASSERT_TRUE(loaded.Result()) << loaded.error();
  const ZarnSdfCreationConfig& config = *loaded.Result();
  // A loaded config is named after its asset, not with the default name seen in the test above.
  EXPECT_EQ(config.name(), "creation");
  EXPECT_EQ(config.insideDistance(), 4);
  EXPECT_EQ(config.outsideDistance(), 8);
  EXPECT_EQ(config.postProcessDistance(), 2);
  EXPECT_EQ(config.postFix(), "_field.png");
  EXPECT_EQ(config.importFolder(), "Art");
  EXPECT_EQ(config.importSearchPattern(), "*.jpg");
  ASSERT_EQ(config.preProcessors().size(), 2u);

  // The two steps in order: pad by 2 without cropping, then fill above 0.25 with blue.
  RGBAImage image = Row({Color(1, 0, 0, 0.3f), Color(1, 0, 0, 0.2f)});
  // Each step receives the previous one's output, so the fill also recolours the padding that the
  // expansion added.
  for (const engine::Ref<ZarnSdfPreProcessorConfig>& step : config.preProcessors()) {
    ASSERT_TRUE(step);
    image = step->Process(image);
  }
  // 2 + 2 * 2 = 6 columns and 1 + 2 * 2 = 5 rows, so the source pixels now sit at (2, 2) and (3,
  // 2). Their alphas of 0.3 and 0.2 lie on either side of the loaded 0.25.
  ASSERT_EQ(image.width(), 6);
  ASSERT_EQ(image.height(), 5);
  ExpectExact(image(2, 2), Color(0, 0, 1, 1), "above the loaded cut-off");
  ExpectExact(image(3, 2), Color(0, 0, 1, 0), "below it");
  ExpectExact(image(0, 0), Color(0, 0, 1, 0), "the padding");
}

}  // namespace
}  // namespace Zarn::Fx::Sprites::SdfPipeline
