// What it costs to load a sprite sheet by address, per sprite, at 100, 1,000 and 10,000 sprites:
// its metadata read through the content reader, the picture decoded, the sprites made, then each
// sprite loaded by "<sheet>#<sprite>" (latency 0, so the loads complete inside the calls). The
// anchor, in the same run, makes the same sprites on a texture in code. A per-sprite cost that
// grows with the count is a fault (the part lookup, say).

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/assets/assets.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"

namespace {

constexpr int kSide = 100;  // the picture: one 1 x 1 sprite per pixel, up to 10,000

// Built by appending: GCC 12 at -O3 warns falsely on a literal plus a temporary string.
std::string SpriteName(int index) {
  std::string name = "s";
  name += std::to_string(index);
  return name;
}

// A content folder with the sheet "sheets/atlas" and its metadata of `sprites` sprites.
class SheetFolder {
 public:
  explicit SheetFolder(int sprites) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    _root = pattern;
    engine::Texture2D picture(kSide, kSide);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
    Write("atlas.png", std::string(png.begin(), png.end()));
    std::string meta = R"({"filter": 0, "sprites": [)";
    for (int i = 0; i < sprites; ++i) {
      meta += i == 0 ? R"({"name": ")" : R"(, {"name": ")";
      meta += SpriteName(i);
      meta += R"(", "rect": [)";
      meta += std::to_string(i % kSide);
      meta += ", ";
      meta += std::to_string(i / kSide);
      meta += ", 1, 1]}";
    }
    Write("atlas.png.meta.json", meta + "]}");
    Write("catalog.json", R"({"sheets/atlas": {"file": "atlas.png", "type": "Texture"}})");
  }
  ~SheetFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  const std::filesystem::path& root() const { return _root; }

 private:
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(_root / name, std::ios::binary) << text;
  }
  std::filesystem::path _root;
};

void PerSprite(benchmark::State& state, int sprites) {
  state.counters["per_sprite"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * sprites,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_SpritesMadeInCode(benchmark::State& state) {
  bench::BenchEngine engine;
  const int sprites = static_cast<int>(state.range(0));
  engine::Texture2D picture(kSide, kSide);
  std::vector<std::unique_ptr<engine::Sprite>> made;
  made.reserve(static_cast<std::size_t>(sprites));
  for (auto _ : state) {
    for (int i = 0; i < sprites; ++i) {
      made.push_back(std::make_unique<engine::Sprite>(
          picture, engine::Rect(static_cast<float>(i % kSide), static_cast<float>(i / kSide), 1, 1),
          engine::Vec2(0.5f, 0.5f), 100.0f, 1, engine::SpriteMeshType::FullRect));
      made.back()->SetName(SpriteName(i));
    }
    benchmark::DoNotOptimize(made.data());
    state.PauseTiming();
    made.clear();
    state.ResumeTiming();
  }
  PerSprite(state, sprites);
}
BENCHMARK(BM_Anchor_SpritesMadeInCode)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_SpriteSheetLoadedByAddress(benchmark::State& state) {
  bench::BenchEngine engine;
  const int sprites = static_cast<int>(state.range(0));
  const SheetFolder folder(sprites);
  engine::Assets::OpenContent(folder.root());
  engine::Assets::SetLoadLatencyFrames(0);
  std::vector<std::string> addresses;
  for (int i = 0; i < sprites; ++i)
    addresses.push_back(std::string("sheets/atlas#").append(SpriteName(i)));
  std::vector<engine::LoadHandle<engine::Sprite>> loads;
  loads.reserve(addresses.size());
  for (auto _ : state) {
    auto sheet = engine::Assets::LoadAssetAsync<engine::Texture2D>("sheets/atlas");
    for (const std::string& address : addresses) {
      loads.push_back(engine::Assets::LoadAssetAsync<engine::Sprite>(address));
    }
    if (!loads.back().Result()) state.SkipWithError("a sprite did not load");
    state.PauseTiming();
    engine::Assets::Release(sheet);
    for (const auto& load : loads) engine::Assets::Release(load);
    loads.clear();
    engine::Assets::UnloadUnused();
    engine.Tick(1.0 / 60.0);
    state.ResumeTiming();
  }
  PerSprite(state, sprites);
}
BENCHMARK(BM_SpriteSheetLoadedByAddress)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
