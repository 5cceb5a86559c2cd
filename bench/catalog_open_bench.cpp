// What it costs to open a content folder whose catalog has 1,000, 10,000 and 100,000 entries,
// per entry: Assets::OpenContent reading catalog.json into the ordered document and the catalog.
// The anchor, in the same run, reads the same file and parses it into nlohmann's plain (sorted)
// document. A per-entry cost that grows with the count is a fault (a key look-up per member while
// parsing made this quadratic once).

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "bench_engine.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"

namespace {

// A content folder holding only catalog.json with `entries` configuration entries.
class CatalogFolder {
 public:
  explicit CatalogFolder(int entries) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    _root = pattern;
    std::string text = "{";
    for (int i = 0; i < entries; ++i) {
      const std::string name = std::to_string(i);
      text += i == 0 ? "\n  \"configs/level_" : ",\n  \"configs/level_";
      text += name;
      text += R"(": {"file": "configs/level_)";
      text += name;
      text += R"(.asset.json", "type": "Config"})";
    }
    text += "\n}\n";
    std::ofstream(_root / "catalog.json", std::ios::binary) << text;
  }
  ~CatalogFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  const std::filesystem::path& root() const { return _root; }

 private:
  std::filesystem::path _root;
};

void PerEntry(benchmark::State& state) {
  state.counters["per_entry"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_CatalogPlainParse(benchmark::State& state) {
  const CatalogFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream file(folder.root() / "catalog.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    nlohmann::json parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  PerEntry(state);
}
BENCHMARK(BM_Anchor_CatalogPlainParse)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_CatalogOpen(benchmark::State& state) {
  bench::BenchEngine engine;
  const CatalogFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!engine::Assets::OpenContent(folder.root()))
      state.SkipWithError("the catalog did not open");
    benchmark::DoNotOptimize(engine::Assets::catalog().size());
  }
  if (engine::Assets::catalog().size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("entries went missing");
  }
  PerEntry(state);
}
BENCHMARK(BM_CatalogOpen)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
