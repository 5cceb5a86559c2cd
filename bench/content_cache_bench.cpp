// What it costs to make the content cache's spoken lines: a cache of 100 and 1,000 lines made
// from nothing, per line, beside the synthesizer's own speed on the same texts in the same run
// (one process speaking them all, with nothing written); and a rebuild after one line changed,
// which must speak that line only, so its time stays flat as the table grows. The lines are
// spoken by child processes, so the times are wall-clock times.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "tools/content/content_cache.h"
#include "tools/content/speech_synthesizer.h"
#include "tools/content/voice_settings.h"

namespace {

namespace fs = std::filesystem;
using tuffin::content::CacheReport;
using tuffin::content::SpeechSynthesizer;

const tuffin::content::VoiceParameters kVoice{"en-us", "m3", 145, 35, 60};

std::string LineText(int i) { return "Line " + std::to_string(i) + "."; }

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tuffin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    _root = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(_root, ignored);
  }
  const fs::path& root() const { return _root; }

 private:
  fs::path _root;
};

// A content folder whose language table holds `lines` voice lines of one voice in English; the
// line `changed` says something else when given.
void WriteContent(const fs::path& root, int lines, int changed = -1) {
  fs::create_directories(root / "localization");
  std::ofstream(root / "catalog.json") << "{}\n";
  std::ofstream(root / "localization/languages.json")
      << R"({"languages": [{"name": "English", "code": "en"}]})"
      << "\n";
  std::ofstream(root / "localization/voices.json")
      << R"({"languages": {"en": "en-us"}, "voices": {"Tuffin": {"variant": "m3", "rate": 145, "pitch": 35, "range": 60}}})"
      << "\n";
  std::ofstream terms(root / "localization/terms.csv");
  terms << "Key,en\n";
  for (int i = 0; i < lines; ++i) {
    terms << "Voice/Tuffin/Bench/L" << i << "," << (i == changed ? "Changed " : "") << LineText(i)
          << "\n";
  }
}

void PerLine(benchmark::State& state, double linesPerIteration) {
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * linesPerIteration,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Anchor_SynthesizerOwnSpeed(benchmark::State& state) {
  const SpeechSynthesizer synthesizer;
  std::vector<std::string> texts;
  for (int i = 0; i < state.range(0); ++i) texts.push_back(LineText(i));
  for (auto _ : state) {
    benchmark::DoNotOptimize(synthesizer.SpeakInOneProcess(texts, kVoice));
  }
  PerLine(state, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_Anchor_SynthesizerOwnSpeed)
    ->Arg(100)
    ->Arg(1'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_ContentCache_SpeakEveryLine(benchmark::State& state) {
  bench::BenchEngine engine;
  const SpeechSynthesizer synthesizer;
  const TemporaryFolder content;
  WriteContent(content.root(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const TemporaryFolder cache;
    const CacheReport report = BuildContentCache(content.root(), cache.root(), synthesizer);
    if (!report.ok() || report.spoken.size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("the cache was not made whole");
    }
  }
  PerLine(state, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_ContentCache_SpeakEveryLine)
    ->Arg(100)
    ->Arg(1'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Each rebuild follows a change of one line in the middle of the table, back and forth.
void BM_ContentCache_RebuildAfterOneChangedLine(benchmark::State& state) {
  bench::BenchEngine engine;
  const SpeechSynthesizer synthesizer;
  const TemporaryFolder content;
  const TemporaryFolder cache;
  const int lines = static_cast<int>(state.range(0));
  WriteContent(content.root(), lines);
  if (!BuildContentCache(content.root(), cache.root(), synthesizer).ok()) {
    state.SkipWithError("the first build failed");
    return;
  }
  bool changed = false;
  for (auto _ : state) {
    state.PauseTiming();
    changed = !changed;
    WriteContent(content.root(), lines, changed ? lines / 2 : -1);
    state.ResumeTiming();
    const CacheReport report = BuildContentCache(content.root(), cache.root(), synthesizer);
    if (!report.ok() || report.spoken.size() != 1) state.SkipWithError("more than the one line");
  }
}
BENCHMARK(BM_ContentCache_RebuildAfterOneChangedLine)
    ->Arg(100)
    ->Arg(1'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
