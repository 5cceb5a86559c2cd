// Feeds arbitrary setting records (the fields a configuration asset carries) into every
// distance-field pre-processor and the creation configuration, then runs a small picture through
// each step and the generator with the loaded distances: every step either gives an image or
// fails with one of its documented errors, and the generated alpha stays within 0 and 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "toolkit/images/image_errors.h"
#include "toolkit/sdf/alpha_cut_pre_processors.h"
#include "toolkit/sdf/transparent_color_pre_processors.h"
#include "toolkit/sdf/zarn_sdf_creation_config.h"
#include "toolkit/sdf/zarn_sdf_expand.h"
#include "toolkit/sdf/zarn_sdf_generator.h"

namespace {

using namespace Zarn::Fx::Sprites;
using namespace Zarn::Fx::Sprites::SdfPipeline;
using engine::fuzz::Require;

// Setting records are small; larger ones are not configuration assets.
constexpr std::size_t kMaxInput = 4 * 1024;
// The generator's cost follows the picture, not the settings; a padding may grow it this far.
constexpr std::int64_t kMaxPixels = 256 * 256;
constexpr int kMaxPadding = 64;

template <class T>
T& Loaded(std::string_view text) {
  T& made = engine::ObjectStore::Create<T>();
  engine::fuzz::TryLoadRecord(text, made);
  return made;
}

// A disc with a soft edge and a transparent corner.
RGBAImage Picture() {
  RGBAImage image(12, 10);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const float r = std::hypot(static_cast<float>(x) - 5.5f, static_cast<float>(y) - 4.5f);
      image(x, y) = engine::Color(0.2f, 0.4f, 0.6f, std::fmin(1.0f, std::fmax(0.0f, 4.0f - r)));
    }
  }
  return image;
}

void Generate(const RGBAImage& image, const ZarnSdfCreationConfig& config) {
  if (std::int64_t{image.width()} * image.height() > kMaxPixels) return;
  const RGBAImage result = ZarnSdfGenerator::Generate(
      image, config.insideDistance(), config.outsideDistance(), config.postProcessDistance());
  Require(result.width() == image.width() && result.height() == image.height());
  for (const engine::Color& pixel : result.GetPixels()) Require(pixel.a >= 0.0f && pixel.a <= 1.0f);
}

template <class Step>
void Run(std::string_view text, const ZarnSdfCreationConfig& config) {
  Step& step = Loaded<Step>(text);
  if constexpr (std::is_same_v<Step, ZarnSdfExpand>) {
    // The image module bounds a padded picture (a gigabyte of floats); the fuzzer's memory less.
    if (std::abs(step.expandSize()) > kMaxPadding) {
      engine::DestroyNow(step);
      return;
    }
  }
  try {
    Generate(step.Process(Picture()), config);
  } catch (const TransparentImageException&) {  // a crop with too few opaque pixels
  } catch (const std::out_of_range&) {          // a padding too wide for a picture
  } catch (const std::invalid_argument&) {      // no colour above the cut-off to fill with
  }
  engine::DestroyNow(step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static engine::Engine& engine =
      engine::fuzz::MakeQuietEngine(engine::InstallModules);
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  ZarnSdfCreationConfig& config = Loaded<ZarnSdfCreationConfig>(text);
  Run<ZarnSdfExpand>(text, config);
  Run<ZarnSdfSolidAlpha>(text, config);
  Run<ZarnFillColor>(text, config);
  Run<ZarnFillDominantColor>(text, config);
  Run<ZarnFillTransparentColor>(text, config);
  Run<ZarnAntiAliasingTransparentColor>(text, config);
  engine::DestroyNow(config);
  return 0;
}
