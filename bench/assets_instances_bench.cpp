// Copies made by address and given back, at three sizes: every copy of one small template is made
// with InstantiateAsync in one frame, then each is given back with ReleaseInstance, newest first
// half the time, so the copies leave from anywhere in the asset system's list. Per copy it should
// stay flat. The anchor makes and frees as many heap objects through a hash map keyed by id.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_engine.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"

namespace {

void PerCopy(benchmark::State& state) {
  state.counters["per_copy"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A content folder with one template, "prefabs/piece"; removed when it goes.
class PieceContent {
 public:
  PieceContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    _root = pattern;
    Write("catalog.json",
          R"({"prefabs/piece": {"file": "prefabs/piece.prefab.json", "type": "Template"}})");
    Write("prefabs/piece.prefab.json",
          R"({"objects": [{"id": 1, "transform": {"p": [1, 2, 0]}}]})");
  }
  ~PieceContent() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  const std::filesystem::path& root() const { return _root; }

 private:
  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = _root / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::filesystem::path _root;
};

void BM_Anchor_HashMapOfHeapObjects(benchmark::State& state) {
  const auto count = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    std::unordered_map<std::uint64_t, std::unique_ptr<int>> items;
    for (std::uint64_t i = 0; i < count; ++i) items.emplace(i, std::make_unique<int>(1));
    for (std::uint64_t i = 0; i < count; ++i) items.erase(i % 2 == 0 ? i / 2 : count - 1 - i / 2);
    benchmark::DoNotOptimize(items.size());
  }
  PerCopy(state);
}
BENCHMARK(BM_Anchor_HashMapOfHeapObjects)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_AssetsInstantiateAndRelease(benchmark::State& state) {
  PieceContent content;
  bench::BenchEngine engine;
  if (!engine::Assets::OpenContent(content.root())) {
    state.SkipWithError("the content folder did not open");
    return;
  }
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<engine::LoadHandle<engine::SceneObject>> made;
  made.reserve(count);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      made.push_back(engine::Assets::InstantiateAsync("prefabs/piece"));
    }
    // The template's file is read off the main thread.
    for (int frame = 0; frame < 10000 && !made.back().IsDone(); ++frame) engine.Tick(1.0 / 60.0);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = i % 2 == 0 ? i / 2 : count - 1 - i / 2;
      engine::SceneObject* copy = made[at].Result().get();
      if (copy == nullptr) {
        state.SkipWithError("a copy was not made");
        return;
      }
      engine::Assets::ReleaseInstance(*copy);
    }
    state.PauseTiming();
    made.clear();
    engine.Tick(1.0 / 60.0);  // the released copies are freed
    state.ResumeTiming();
  }
  PerCopy(state);
}
BENCHMARK(BM_AssetsInstantiateAndRelease)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
