// Arbitrary text as a picture's metadata (beside a small picture) and as a material, through the
// loaders the asset system calls (seeds: corpus/graphics_content_fuzz/). Bad text must end as a
// ContentError; what a read makes is destroyed again, so nothing builds up between inputs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_error.h"
#include "engine/core/engine_context.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/graphics/graphics_module.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"

namespace {

using namespace engine;

// Keeps one engine and a few ready objects for the whole run. The engine is declared before the
// texture and the sprite, so it is destroyed after them.
struct Fixture {
  Fixture() {
    Log::SetStderrEnabled(false);
    engine = std::make_unique<Engine>();
    ProgramTypes::Install(*engine);
    Assets::Install(*engine);
    GraphicsModule::Install(*engine);
    paper = std::make_unique<Texture2D>(4, 4);
    paper->SetPixel(1, 2, Color::red);
    picture = ImageCodec::EncodePng(*paper);
    dot = std::make_unique<Sprite>(*paper, Rect(0, 0, 2, 2), Vec2(0.5f, 0.5f));
    // Counted once the paper and the sprite exist, so both belong to the number each input has to
    // return to.
    baseline = EngineContext::Required().objects().liveCount();
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Texture2D> paper;
  std::unique_ptr<Sprite> dot;
  std::vector<std::uint8_t> picture;
  std::size_t baseline = 0;
  // Knows a texture and a sprite cut from it; any other address gives nullptr, so inputs can reach
  // both found and missing references. It captures this, so the fixture must stay where it was
  // made.
  const AssetResolver resolve = [this](std::string_view address) -> Object* {
    if (address == "textures/paper") return paper.get();
    if (address == "textures/paper#dot") return dot.get();
    return nullptr;
  };
};

// ContentError may come from preparing or from building and is the accepted end for bad text. Any
// other exception leaves the function and fails the run.
void Load(const AssetLoader& prepare, const AssetSource& source, const AssetResolver& resolve) {
  try {
    const std::unique_ptr<PreparedAsset> prepared = prepare(source);
    LoadedAsset built = prepared->Build(resolve);
    built.Destroy();
  } catch (const ContentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::span<const std::uint8_t> text(data, size);
  const std::filesystem::path file = "fuzz";

  // The picture itself is valid, so the outcome depends on the input, which is passed as its
  // metadata.
  AssetSource picture{"textures/fuzz",     "Texture", file, "fuzz.png", fixture.picture, text,
                      "fuzz.png.meta.json"};
  Load(&PreparePicture, picture, fixture.resolve);

  // The same bytes again, now as the main content and with no metadata beside it.
  AssetSource material{"materials/fuzz", "Material", file, "fuzz.material.json", text,
                       std::nullopt,     {}};
  Load(&PrepareMaterial, material, fixture.resolve);

  // An object left over from a build that failed halfway would raise the count above the baseline
  // and stop the run at this input.
  if (EngineContext::Required().objects().liveCount() != fixture.baseline) __builtin_trap();
  return 0;
}
